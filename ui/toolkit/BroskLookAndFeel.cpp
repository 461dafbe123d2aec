/*
 * Draws sliders from bitmap pictures and resolves every font to an embedded typeface. Each
 * slider's properties name a picture, which is looked up by exact name; the slider gets
 * LookAndFeel_V4's drawing when the name matches nothing or the picture is empty. A knob picture
 * is rotated to the slider position, scaled to fit and centred. A horizontal thumb picture is
 * moved along the track by the slider's value.
 */
#include "ui/toolkit/BroskLookAndFeel.h"

#include "ui/toolkit/EmbeddedTypefaces.h"

#include <BinaryData.h>

namespace
{
// A null pointer, an invalid image or a zero-sized one all send the slider to the JUCE fallback.
bool isDrawable (const juce::Image* image)
{
    return image != nullptr && image->isValid() && image->getWidth() > 0 && image->getHeight() > 0;
}

// Goes through JUCE's image cache, which returns an invalid image when the data cannot be decoded.
juce::Image decodeEmbeddedPng (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

BroskLookAndFeel::~BroskLookAndFeel()
{
    // Releases each picture in the destructor body, before the base class destructor runs.
    legacyWhite = {};
    sliderPurple = {};
    sliderBlue = {};
    knobWhiteSmall = {};
    knobPurpleBig = {};
    knobPurpleSmall = {};
    knobBlueSmall = {};
    knobBlueBig = {};
}

void BroskLookAndFeel::loadEmbeddedImages()
{
    // Until this runs every picture is a null image, so all sliders draw with JUCE's look.
    knobPurpleBig =
        decodeEmbeddedPng (BinaryData::QX_KNOB_PURPLE_BIG_png, BinaryData::QX_KNOB_PURPLE_BIG_pngSize);
    knobPurpleSmall =
        decodeEmbeddedPng (BinaryData::QX_KNOB_PURPLE_SMALL_png, BinaryData::QX_KNOB_PURPLE_SMALL_pngSize);
    knobBlueBig = decodeEmbeddedPng (BinaryData::QX_KNOB_BLUE_BIG_png, BinaryData::QX_KNOB_BLUE_BIG_pngSize);
    knobBlueSmall =
        decodeEmbeddedPng (BinaryData::QX_KNOB_BLUE_SMALL_png, BinaryData::QX_KNOB_BLUE_SMALL_pngSize);
    knobWhiteSmall =
        decodeEmbeddedPng (BinaryData::QX_KNOB_WHITE_SMALL_png, BinaryData::QX_KNOB_WHITE_SMALL_pngSize);
    legacyWhite = decodeEmbeddedPng (BinaryData::zorv_KNOB_WHITE_png, BinaryData::zorv_KNOB_WHITE_pngSize);
    sliderBlue = decodeEmbeddedPng (BinaryData::QX_SLIDER_BLUE_png, BinaryData::QX_SLIDER_BLUE_pngSize);
    sliderPurple = decodeEmbeddedPng (BinaryData::QX_SLIDER_PURPLE_png, BinaryData::QX_SLIDER_PURPLE_pngSize);
}

juce::Typeface::Ptr BroskLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Preloads on every call before choosing; when no embedded face matches the font, Montserrat
    // Medium is used.
    preloadEmbeddedTypefaces();
    if (auto typeface = chooseEmbeddedTypeface (font))
        return typeface;
    return getMontserratMediumTypeface();
}

const juce::Image* BroskLookAndFeel::findKnobImage (const juce::String& knobType) const
{
    // Names are matched exactly and case-sensitively; any other name gives null and so the
    // fallback.
    if (knobType == "knobBlueBig")
        return &knobBlueBig;
    if (knobType == "knobBlueSmall")
        return &knobBlueSmall;
    if (knobType == "knobPurpleSmall")
        return &knobPurpleSmall;
    if (knobType == "knobPurpleBig")
        return &knobPurpleBig;
    if (knobType == "knobWhiteSmall")
        return &knobWhiteSmall;
    if (knobType == "legacyWhite")
        return &legacyWhite;
    return nullptr;
}

const juce::Image* BroskLookAndFeel::findThumbImage (const juce::String& thumbName) const
{
    if (thumbName == "sliderBlue")
        return &sliderBlue;
    if (thumbName == "sliderPurple")
        return &sliderPurple;
    return nullptr;
}

void BroskLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                         juce::Slider& slider)
{
    // A slider without a "knob_type" property yields an empty name here, so it finds no picture.
    const auto* image = findKnobImage (slider.getProperties()["knob_type"].toString());
    if (!isDrawable (image))
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle,
                                                rotaryEndAngle, slider);
        return;
    }

    // The picture shows the pointer straight up; turn it about its own centre, then fit it into
    // the slider's smaller side and centre it along the other.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto imageWidth = (float)image->getWidth();
    const auto imageHeight = (float)image->getHeight();
    const auto sliderWidth = (float)slider.getWidth();
    const auto sliderHeight = (float)slider.getHeight();
    // The picture keeps its shape and fits the slider's smaller side: a 100 × 100 picture in a 60
    // × 80 slider scales by 0.6 and moves down (80 - 60) / 2 = 10.
    const auto scale = std::min (sliderWidth / imageWidth, sliderHeight / imageHeight);

    // Rotation comes first and turns about the picture's own centre, so scaling and centring act
    // on the turned picture without moving it off-centre.
    const auto transform = juce::AffineTransform::rotation (angle, imageWidth * 0.5f, imageHeight * 0.5f)
                               .scaled (scale)
                               .translated ((sliderWidth - imageWidth * scale) * 0.5f,
                                            (sliderHeight - imageHeight * scale) * 0.5f);
    g.drawImageTransformed (*image, transform, false);
}

void BroskLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float minSliderPos, float maxSliderPos,
                                         juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto& properties = slider.getProperties();
    // Only LinearHorizontal sliders look up a thumb picture; every other linear style uses the
    // fallback.
    const auto* image = style == juce::Slider::LinearHorizontal
                            ? findThumbImage (properties["linear_thumb_image"].toString())
                            : nullptr;
    if (!isDrawable (image))
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                style, slider);
        return;
    }

    // Without the size properties the thumb is drawn at the picture's own size.
    const auto thumbWidth = (double)properties.getWithDefault ("linear_thumb_w", image->getWidth());
    const auto thumbHeight = (double)properties.getWithDefault ("linear_thumb_h", image->getHeight());
    // The slider's value is turned into a 0 to 1 proportion; a 200 px track with a 40 px thumb at
    // 0.5 puts the thumb at x + 80, and a 30 px tall area with a 20 px thumb puts it at y + 5.
    const auto proportion = slider.valueToProportionOfLength (slider.getValue());

    // A thumb wider than the track stays at the track's left edge.
    const juce::Rectangle<int> thumb{(int)(x + std::max (0.0, width - thumbWidth) * proportion),
                                     (int)(y + (height - thumbHeight) * 0.5), (int)thumbWidth,
                                     (int)thumbHeight};

    // Skips drawing when the thumb is outside the area being repainted; otherwise the whole
    // picture is stretched into the thumb rectangle.
    if (g.getClipBounds().intersects (thumb))
        g.drawImage (*image, thumb.getX(), thumb.getY(), thumb.getWidth(), thumb.getHeight(), 0, 0,
                     image->getWidth(), image->getHeight());
}
