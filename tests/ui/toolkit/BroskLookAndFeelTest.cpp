/*
 * Renders sliders through BroskLookAndFeel and measures the resulting images. The tests check the
 * pointer angle of image knobs, where a knob picture is placed and how it is scaled, and where a
 * fader thumb sits along its track. They also check that sliders without a usable picture render
 * pixel for pixel like LookAndFeel_V4. Knobs and faders choose their picture through the knob_type
 * and linear_thumb_image properties that makeKnob and makeFader set. Each look is declared before
 * the sliders made with it, so it outlives them, and the file ends by checking font choice and the
 * decoded picture sizes.
 */
#include "ui/toolkit/ControlTestSupport.h"
#include "ui/toolkit/ToolkitTestSupport.h"

#include "resources/artwork/ArtworkLayout.h"
#include "ui/toolkit/BroskLookAndFeel.h"
#include "ui/toolkit/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ControlTestSupport;
using namespace ToolkitTestSupport;

namespace
{
// The look as the editor sets it up. Declared before the sliders that use it, so it outlives them.
struct EmbeddedLook : BroskLookAndFeel
{
    EmbeddedLook() { loadEmbeddedImages(); }
};

std::unique_ptr<juce::Slider> makeKnob (juce::LookAndFeel& look, const char* knobType, int width, int height,
                                        double proportion)
{
    // NoTextBox keeps the rendered image to the knob alone.
    auto knob =
        std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob->setLookAndFeel (&look);
    knob->getProperties().set ("knob_type", knobType);
    // A 0..1 range with no step makes the slider's value equal to its proportion.
    knob->setRange (0.0, 1.0, 0.0);
    knob->setValue (proportion, juce::dontSendNotification);
    knob->setSize (width, height);
    return knob;
}

std::unique_ptr<juce::Slider> makeFader (juce::LookAndFeel& look, const char* thumb, double proportion,
                                         juce::Slider::SliderStyle style = juce::Slider::LinearHorizontal,
                                         int width = 224, int height = 46)
{
    auto fader = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
    fader->setLookAndFeel (&look);
    // Gives the look a thumb picture name and a drawn thumb size of 40 by 46.
    fader->getProperties().set ("linear_thumb_image", thumb);
    fader->getProperties().set ("linear_thumb_w", 40.0);
    fader->getProperties().set ("linear_thumb_h", 46.0);
    // Values run from 0 to 100, so a proportion of 0.37 is set as 37.
    fader->setRange (0.0, 100.0, 0.0);
    fader->setValue (proportion * 100.0, juce::dontSendNotification);
    fader->setSize (width, height);
    return fader;
}

// JUCE's angle convention: radians clockwise from straight up. In degrees, -180..180.
float toDegrees (float radians)
{
    // fmod keeps the sign, so the result lies in -360..360 and is folded into (-180, 180]. For
    // example, 270 becomes -90 and -180 becomes 180.
    auto degrees = std::fmod (juce::radiansToDegrees (radians), 360.0f);
    if (degrees > 180.0f)
        degrees -= 360.0f;
    if (degrees <= -180.0f)
        degrees += 360.0f;
    return degrees;
}

struct PointerCase
{
    const char* knobType;
    int size;
    float scale;
    double proportion;
};

class KnobPointer : public ::testing::TestWithParam<PointerCase>
{
};

// The pointer points where the slider's rotary range puts the value: at the start angle for 0,
// the end angle for 1 and half-way for 0.5.
TEST_P (KnobPointer, FollowsTheRotaryRange)
{
    const auto& c = GetParam();
    EmbeddedLook look;
    auto knob = makeKnob (look, c.knobType, c.size, c.size, c.proportion);
    // The expected angle interpolates linearly between the slider's own start and end angles, then
    // is folded the same way pointerAngleDegrees folds its result.
    const auto range = knob->getRotaryParameters();
    const auto expected = toDegrees (range.startAngleRadians +
                                     (float)c.proportion * (range.endAngleRadians - range.startAngleRadians));

    // Scale 2 renders at double resolution. The measurement takes the whole image as the knob's
    // area, so the result does not depend on the scale.
    const auto image = renderComponent (*knob, c.scale);
    const auto measured = pointerAngleDegrees (image, image.getBounds().toFloat());
    // pointerAngleDegrees samples every half degree, so the 2-degree tolerance allows a few
    // samples of error.
    EXPECT_LE (angleDifference (measured, expected), 2.0f)
        << "measured " << measured << ", expected " << expected;
}

// The cases cover both ends and the middle of the range, every knob picture, and two renders at
// scale 2.
INSTANTIATE_TEST_SUITE_P (BroskLookAndFeel, KnobPointer,
                          ::testing::Values (PointerCase{"knobPurpleBig", 208, 1.0f, 0.0},
                                             PointerCase{"knobPurpleBig", 208, 1.0f, 0.5},
                                             PointerCase{"knobPurpleBig", 208, 1.0f, 1.0},
                                             PointerCase{"knobBlueBig", 208, 2.0f, 0.25},
                                             PointerCase{"knobPurpleSmall", 80, 1.0f, 0.0},
                                             PointerCase{"knobBlueSmall", 80, 1.0f, 0.5},
                                             PointerCase{"knobBlueSmall", 80, 2.0f, 1.0},
                                             PointerCase{"knobWhiteSmall", 80, 1.0f, 0.75},
                                             PointerCase{"legacyWhite", 64, 1.0f, 0.0},
                                             PointerCase{"legacyWhite", 64, 2.0f, 1.0}));

TEST (BroskLookAndFeelRotary, UsesTheSlidersOwnAngles)
{
    EmbeddedLook look;
    auto knob = makeKnob (look, "knobBlueSmall", 80, 80, 0.0);
    // Start π/2 and end 3π/2 put proportion 0 at 90°, 0.5 at 180° and 1 at 270°, which folds to
    // -90°.
    knob->setRotaryParameters (juce::MathConstants<float>::pi * 0.5f, juce::MathConstants<float>::pi * 1.5f,
                               true);

    for (const auto& [proportion, expected] :
         {std::pair{0.0, 90.0f}, std::pair{0.5, 180.0f}, std::pair{1.0, -90.0f}})
    {
        knob->setValue (proportion, juce::dontSendNotification);
        const auto image = renderComponent (*knob);
        EXPECT_LE (angleDifference (pointerAngleDegrees (image, image.getBounds().toFloat()), expected), 2.0f)
            << proportion;
    }
}

TEST (BroskLookAndFeelRotary, FitsTheSmallerSideAndCentresTheOther)
{
    EmbeddedLook look;
    // On a 200 by 100 knob, the picture fits the 100-pixel side and is centred across the other,
    // at x = (200 − 100) / 2 = 50.
    auto knob = makeKnob (look, "knobPurpleSmall", 200, 100, 0.5);
    const auto drawn = opaqueBounds (renderComponent (*knob));
    EXPECT_NEAR (drawn.getX(), 50, 1);
    EXPECT_NEAR (drawn.getWidth(), 100, 2);
    EXPECT_NEAR (drawn.getY(), 0, 1);
    EXPECT_NEAR (drawn.getHeight(), 100, 2);
}

TEST (BroskLookAndFeelRotary, WideImageFillsTheWidthAndIsCentredVertically)
{
    BroskLookAndFeel look;
    // This look loaded no pictures and only this one is set, so the red rectangle's bounds show
    // exactly where the picture lands.
    look.knobBlueBig = juce::Image (juce::Image::ARGB, 200, 100, true);
    look.knobBlueBig.clear (look.knobBlueBig.getBounds(), juce::Colours::red);

    auto knob = makeKnob (look, "knobBlueBig", 100, 100, 0.5); // 0.5 is straight up: no turn
    // The 200 by 100 picture scales by 100 / 200 = 0.5 to 100 by 50 and is centred vertically at y
    // = (100 − 50) / 2 = 25.
    EXPECT_EQ (opaqueBounds (renderComponent (*knob)), juce::Rectangle<int> (0, 25, 100, 50));
}

// Sliders without a picture of their own look exactly as JUCE draws them.
TEST (BroskLookAndFeelFallback, SlidersWithoutAPictureGetJucesLook)
{
    juce::LookAndFeel_V4 plain;
    EmbeddedLook look;
    BroskLookAndFeel withoutImages;

    // Builds the same slider once with each look, so the look is the only difference between the
    // two renders.
    const auto same = [&] (auto makeWith)
    {
        auto expected = makeWith (plain);
        auto actual = makeWith (look);
        return countDifferentPixels (renderComponent (*actual), renderComponent (*expected));
    };

    EXPECT_EQ (same ([] (juce::LookAndFeel& l) { return makeKnob (l, "black", 80, 80, 0.3); }), 0) << "black";
    EXPECT_EQ (same ([] (juce::LookAndFeel& l) { return makeKnob (l, "", 80, 80, 0.3); }), 0) << "no type";
    // On a vertical fader, even a known thumb picture gives JUCE's own look.
    EXPECT_EQ (same ([] (juce::LookAndFeel& l)
                     { return makeFader (l, "sliderBlue", 0.3, juce::Slider::LinearVertical, 46, 224); }),
               0)
        << "vertical fader";
    // sliderGreen names no loaded picture.
    EXPECT_EQ (same ([] (juce::LookAndFeel& l) { return makeFader (l, "sliderGreen", 0.3); }), 0)
        << "unknown thumb";

    // withoutImages never called loadEmbeddedImages, so even a known knob type has no picture to
    // draw.
    auto knob = makeKnob (withoutImages, "knobBlueBig", 80, 80, 0.3);
    auto reference = makeKnob (plain, "knobBlueBig", 80, 80, 0.3);
    EXPECT_EQ (countDifferentPixels (renderComponent (*knob), renderComponent (*reference)), 0)
        << "image not loaded";
}

//==============================================================================
struct ThumbCase
{
    double proportion;
    float scale;
};

class FaderThumb : public ::testing::TestWithParam<ThumbCase>
{
};

// The thumb is drawn 40 x 46 and travels the track JUCE lays out for a horizontal slider (the
// slider's bounds less the thumb radius at each end); nothing else is drawn.
TEST_P (FaderThumb, SitsAtTheValuesPlaceOnTheTrack)
{
    const auto& c = GetParam();
    EmbeddedLook look;
    auto fader = makeFader (look, "sliderPurple", c.proportion);
    const auto track = look.getSliderLayout (*fader).sliderBounds;
    // The left edge moves across the track width less the 40-pixel thumb, so at 1 the thumb's
    // right edge meets the end of the track. The cast truncates to whole pixels.
    const auto expectedLeft = (int)(track.getX() + (track.getWidth() - 40) * c.proportion);

    const auto image = renderComponent (*fader, c.scale);
    // The reference draws the 80 by 92 picture shrunk into 40 by 46 at the expected place, under
    // the same scale, on an otherwise clear image. Any extra drawing by the look would therefore
    // show up as differing pixels.
    const auto reference = [&]
    {
        juce::Image expected (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        juce::Graphics g (expected);
        g.addTransform (juce::AffineTransform::scale (c.scale));
        g.drawImage (look.sliderPurple, expectedLeft, 0, 40, 46, 0, 0, look.sliderPurple.getWidth(),
                     look.sliderPurple.getHeight());
        return expected;
    }();

    EXPECT_EQ (countDifferentPixels (image, reference, 1), 0) << "thumb expected at x " << expectedLeft;
}

INSTANTIATE_TEST_SUITE_P (BroskLookAndFeel, FaderThumb,
                          ::testing::Values (ThumbCase{0.0, 1.0f}, ThumbCase{0.5, 1.0f}, ThumbCase{1.0, 1.0f},
                                             ThumbCase{0.37, 1.0f}, ThumbCase{1.0, 2.0f}));

// The background art marks the fader's travel with ticks; the thumb must reach the first and
// the last tick at 0 and 100 %.
TEST (BroskLookAndFeelLinear, ThumbTravelsBetweenTheArtsEndTicks)
{
    namespace layout = Tovrin::artwork::layout;
    EmbeddedLook look;
    for (const auto& seat : {layout::lowDriveFader, layout::highDriveFader})
    {
        auto fader = makeFader (look, "sliderBlue", 0.0, juce::Slider::LinearHorizontal, (int)seat.getWidth(),
                                (int)seat.getHeight());
        // The thumb radius that JUCE uses to inset the track must equal the art's inset.
        EXPECT_EQ ((float)look.getSliderThumbRadius (*fader), layout::faderTrackInset);

        // At 0 the thumb's centre sits half a thumb past the inset, and at 100 it sits the same
        // distance in from the right edge.
        const auto firstTick = layout::faderTrackInset + layout::thumbWidth * 0.5f;
        EXPECT_NEAR (opaqueBounds (renderComponent (*fader)).getCentreX(), firstTick, 1.0f);

        fader->setValue (100.0, juce::dontSendNotification);
        EXPECT_NEAR (opaqueBounds (renderComponent (*fader)).getCentreX(), seat.getWidth() - firstTick, 1.0f);
    }
}

TEST (BroskLookAndFeelLinear, SkewedRangePlacesTheThumbByProportion)
{
    EmbeddedLook look;
    auto fader = makeFader (look, "sliderBlue", 0.0);
    // A midpoint of 10 puts value 10 at proportion 0.5 of the 0..100 range, so the thumb must be
    // placed by proportion, not by value.
    fader->setSkewFactorFromMidPoint (10.0);
    fader->setValue (10.0, juce::dontSendNotification); // half-way along the track
    const auto track = look.getSliderLayout (*fader).sliderBounds;

    // Only pixels with alpha 200 or more count, which keeps soft edges out of the centre.
    const auto drawn = opaqueBounds (renderComponent (*fader), 200);
    // The expected centre is the left edge at half the travel plus half the 40-pixel thumb.
    EXPECT_NEAR (drawn.getCentreX(), track.getX() + (track.getWidth() - 40) / 2 + 20, 2);
}

TEST (BroskLookAndFeelLinear, ThumbWiderThanTheTrackStaysAtItsLeftEdge)
{
    EmbeddedLook look;
    const auto render = [&] (double proportion)
    {
        // A 60-wide fader with an 80-wide thumb leaves the thumb no room to travel.
        auto fader = makeFader (look, "sliderPurple", proportion, juce::Slider::LinearHorizontal, 60, 46);
        fader->getProperties().set ("linear_thumb_w", 80.0);
        return renderComponent (*fader);
    };

    const auto atStart = render (0.0);
    // An alpha threshold of 1 lets any ink count toward the bounds.
    EXPECT_NEAR (opaqueBounds (atStart, 1).getX(), 12, 4) << "the track starts 12 pixels in";
    // With no room to travel, every value must draw the same pixels as 0.
    EXPECT_EQ (countDifferentPixels (render (0.6), atStart), 0);
    EXPECT_EQ (countDifferentPixels (render (1.0), atStart), 0);
}

//==============================================================================
TEST (BroskLookAndFeelFonts, EveryRequestedFontGetsAnEmbeddedFace)
{
    BroskLookAndFeel look;
    // A bold Montserrat request gets the bold face and Jost in any style gets Jost Black. A
    // default font or an empty font name gets Montserrat Medium.
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Montserrat", "Bold", 12.0f)),
               getMontserratBoldTypeface());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Jost", "Regular", 12.0f)), getJostBlackTypeface());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (12.0f)), getMontserratMediumTypeface());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("", 12.0f, 0)), getMontserratMediumTypeface());
}

TEST (BroskLookAndFeelImages, AllEightPicturesDecodeAtTheirSizes)
{
    const EmbeddedLook look;
    // Six square knob pictures are checked. The two 80 by 92 thumbs are twice the 40 by 46 size at
    // which the faders draw them.
    for (const auto& [image, size] :
         {std::pair{&look.knobPurpleBig, 416}, std::pair{&look.knobBlueBig, 416},
          std::pair{&look.knobPurpleSmall, 160}, std::pair{&look.knobBlueSmall, 160},
          std::pair{&look.knobWhiteSmall, 160}, std::pair{&look.legacyWhite, 128}})
    {
        EXPECT_EQ (image->getWidth(), size);
        EXPECT_EQ (image->getHeight(), size);
    }
    EXPECT_EQ (look.sliderBlue.getBounds(), juce::Rectangle<int> (0, 0, 80, 92));
    EXPECT_EQ (look.sliderPurple.getBounds(), juce::Rectangle<int> (0, 0, 80, 92));
}
} // namespace
