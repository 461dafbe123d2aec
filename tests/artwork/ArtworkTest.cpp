#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cctype>
#include <cmath>
#include <string>

// Checks the pictures drawn at build time and renders a preview of the editor from them
// (artwork-preview.png beside the artwork folder) to look at after every change of the art.
namespace
{
const juce::File artworkFolder { ZORVATH_ARTWORK_DIR };
const juce::File fontsFolder { ZORVATH_FONTS_DIR };

juce::Image loadArtwork (const juce::String& name)
{
    return juce::ImageFileFormat::loadFrom (artworkFolder.getChildFile (name));
}

struct ImageSize
{
    const char* name;
    int width;
    int height;
};

const ImageSize imageSizes[] = {
    { "QX_BG.png", 1792, 1056 },
    { "QX_KNOB_BLUE_BIG.png", 416, 416 },
    { "QX_KNOB_BLUE_SMALL.png", 160, 160 },
    { "QX_KNOB_PURPLE_BIG.png", 416, 416 },
    { "QX_KNOB_PURPLE_SMALL.png", 160, 160 },
    { "QX_KNOB_WHITE_SMALL.png", 160, 160 },
    { "QX_SLIDER_BLUE.png", 80, 92 },
    { "QX_SLIDER_PURPLE.png", 80, 92 },
    { "Zorvath Grid.png", 2824, 1738 },
    { "zorv_KNOB_BLACK.png", 128, 128 },
    { "zorv_KNOB_WHITE.png", 128, 128 },
};

const char* const knobNames[] = {
    "QX_KNOB_BLUE_BIG.png",    "QX_KNOB_BLUE_SMALL.png", "QX_KNOB_PURPLE_BIG.png", "QX_KNOB_PURPLE_SMALL.png",
    "QX_KNOB_WHITE_SMALL.png", "zorv_KNOB_BLACK.png",    "zorv_KNOB_WHITE.png",
};

float distance (juce::Colour a, juce::Colour b)
{
    const auto d = [] (juce::uint8 x, juce::uint8 y) { return (float) x - (float) y; };
    return std::hypot (d (a.getRed(), b.getRed()), d (a.getGreen(), b.getGreen()),
                       d (a.getBlue(), b.getBlue())) *
           b.getFloatAlpha();
}

// The angle (degrees clockwise from straight up, -179..180) at which a ring of the knob differs
// most from the same ring on the opposite side: the pointer, if the rest of the knob is round.
int pointerAngle (const juce::Image& knob, float ringFraction)
{
    const auto centre = (float) knob.getWidth() * 0.5f;
    const auto radius = centre * ringFraction;
    const auto at = [&] (int degrees)
    {
        const auto a = juce::degreesToRadians ((float) degrees);
        return knob.getPixelAt (juce::roundToInt (centre + radius * std::sin (a) - 0.5f),
                                juce::roundToInt (centre - radius * std::cos (a) - 0.5f));
    };

    int best = -1;
    float bestContrast = 0.0f;
    for (int degrees = 0; degrees < 360; ++degrees)
    {
        const auto contrast = distance (at (degrees), at ((degrees + 180) % 360));
        if (contrast > bestContrast)
        {
            bestContrast = contrast;
            best = degrees;
        }
    }
    return best > 180 ? best - 360 : best;
}

// Test names from file names: "QX_KNOB_BLUE_BIG.png" gives QX_KNOB_BLUE_BIG_png.
std::string testName (const char* fileName)
{
    std::string name (fileName);
    for (auto& c : name)
        if (! std::isalnum ((unsigned char) c))
            c = '_';
    return name;
}

struct Placement
{
    const char* image;
    juce::Rectangle<float> bounds; // editor coordinates
    float proportion;              // knob travel or fader position shown in the preview
    const char* caption;
    juce::Colour captionColour;
};

const juce::Colour textGrey { 0xFFE6E7E8 };

// The editor's main controls at their places in the 896 x 528 window.
const Placement knobs[] = {
    { "QX_KNOB_PURPLE_SMALL.png", { 48, 112, 80, 80 }, 0.35f, "RESO", textGrey },
    { "QX_KNOB_PURPLE_SMALL.png", { 48, 240, 80, 80 }, 0.6f, "GRIT", textGrey },
    { "QX_KNOB_PURPLE_SMALL.png", { 48, 368, 80, 80 }, 1.0f, "MIX", textGrey },
    { "QX_KNOB_PURPLE_BIG.png", { 152, 112, 208, 208 }, 0.3f, "FREQ LOW", textGrey },
    { "QX_KNOB_WHITE_SMALL.png", { 408, 368, 80, 80 }, 0.5f, "OUT", juce::Colours::white },
    { "QX_KNOB_BLUE_BIG.png", { 536, 112, 208, 208 }, 0.55f, "FREQ HI", textGrey },
    { "QX_KNOB_BLUE_SMALL.png", { 768, 240, 80, 80 }, 0.5f, "WIDTH", textGrey },
    { "QX_KNOB_BLUE_SMALL.png", { 768, 368, 80, 80 }, 1.0f, "MIX", textGrey },
};

// JUCE keeps a 46-pixel-high horizontal slider's track this far inside it at each end; the
// thumb travels along the track.
constexpr float faderTrackInset = 12.0f;

const Placement faders[] = {
    { "QX_SLIDER_PURPLE.png", { 144, 392, 224, 46 }, 0.4f, "DRIVE", textGrey },
    { "QX_SLIDER_BLUE.png", { 528, 392, 224, 46 }, 0.7f, "DRIVE", textGrey },
};

juce::Font jostBlack (float height)
{
    juce::MemoryBlock data;
    fontsFolder.getChildFile ("JostBlack.ttf").loadFileAsData (data);
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()))
        .withHeight (height);
}

// A caption as the editor draws it: a label with Jost Black 28, centred.
void paintCaption (juce::Graphics& g, juce::Rectangle<int> bounds, const char* text, juce::Colour colour)
{
    juce::Label label;
    label.setText (text, juce::dontSendNotification);
    label.setFont (jostBlack (28.0f));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centred);
    label.setBounds (bounds);
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (bounds.getPosition());
    label.paintEntireComponent (g, false);
}

// The preset bar's buttons draw themselves; plain stand-ins in their colour show how the top
// bar's art sits around them.
void paintPresetBarStandIn (juce::Graphics& g)
{
    const std::pair<juce::Rectangle<float>, const char*> groups[] = {
        { { 172, 15, 488, 34 }, "<                         Default                         >" },
        { { 672, 15, 68, 34 }, "A      B" },
        { { 752, 15, 34, 34 }, "+" },
        { { 798, 15, 50, 34 }, "BYP" },
    };
    g.setFont (18.0f);
    for (const auto& [area, text] : groups)
    {
        g.setColour (juce::Colour (0xFF383838));
        g.fillRoundedRectangle (area, 12.0f);
        g.setColour (textGrey);
        g.drawText (text, area, juce::Justification::centred, false);
    }
}

// The LED meter's two columns of nine 17-pixel cells, centred in (425, 76, 48, 272), lit to
// about -10 dB on the left and -20 dB on the right.
void paintMeterStandIn (juce::Graphics& g)
{
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 9; ++row)
        {
            const auto lit = row < (column == 0 ? 6 : 4);
            const auto colour = ! lit ? juce::Colour (0xE64C4C4C)
                                      : row < 5 ? textGrey : juce::Colour (0xFF821782);
            g.setColour (colour);
            g.fillEllipse (431.25f + (float) column * 18.5f, 129.5f + (float) (8 - row) * 18.5f, 17.0f, 17.0f);
        }
}

// Draws the editor's main view at `scale` as the look-and-feel will: knobs turned about their
// centres over the default rotary range, thumbs at their fader positions, captions below.
juce::Image renderPreview (float scale)
{
    const auto background = loadArtwork ("QX_BG.png");
    juce::Image preview (juce::Image::ARGB, juce::roundToInt (896 * scale), juce::roundToInt (528 * scale),
                         true);
    juce::Graphics g (preview);
    g.drawImageTransformed (background,
                            juce::AffineTransform::scale (896.0f * scale / (float) background.getWidth()));
    g.addTransform (juce::AffineTransform::scale (scale));

    for (const auto& knob : knobs)
    {
        const auto image = loadArtwork (knob.image);
        const auto s = knob.bounds.getWidth() / (float) image.getWidth();
        const auto angle = juce::MathConstants<float>::pi * (1.2f + 1.6f * knob.proportion);
        g.drawImageTransformed (
            image, juce::AffineTransform::rotation (angle, image.getWidth() * 0.5f, image.getHeight() * 0.5f)
                       .scaled (s)
                       .translated (knob.bounds.getX(), knob.bounds.getY()));
        const auto b = knob.bounds.toNearestInt();
        paintCaption (g,
                      { b.getCentreX() - (b.getWidth() + 32) / 2, b.getBottom() + 16, b.getWidth() + 32, 16 },
                      knob.caption, knob.captionColour);
    }

    for (const auto& fader : faders)
    {
        const auto image = loadArtwork (fader.image);
        const auto b = fader.bounds;
        const juce::Rectangle<float> thumb {
            (float) (int) (b.getX() + faderTrackInset
                           + (b.getWidth() - 2.0f * faderTrackInset - 40.0f) * fader.proportion),
            (float) (int) (b.getY() + (b.getHeight() - 46.0f) * 0.5f), 40.0f, 46.0f
        };
        g.drawImage (image, thumb);
        paintCaption (g, { (int) b.getX(), (int) (b.getBottom() - 8.0f), (int) b.getWidth(), 16 },
                      fader.caption, fader.captionColour);
    }

    paintPresetBarStandIn (g);
    paintMeterStandIn (g);
    return preview;
}
} // namespace

class ArtworkSizeTest : public ::testing::TestWithParam<ImageSize>
{
};

TEST_P (ArtworkSizeTest, IsDrawnAtItsResourceSize)
{
    const auto image = loadArtwork (GetParam().name);
    ASSERT_TRUE (image.isValid()) << GetParam().name;
    EXPECT_EQ (image.getWidth(), GetParam().width);
    EXPECT_EQ (image.getHeight(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P (AllImages, ArtworkSizeTest, ::testing::ValuesIn (imageSizes),
                          [] (const auto& param) { return testName (param.param.name); });

class KnobArtworkTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P (KnobArtworkTest, NothingLiesOutsideTheInscribedCircle)
{
    // The look-and-feel turns the picture about its centre; anything outside the circle would
    // sweep into the corners of the knob's area.
    const auto knob = loadArtwork (GetParam());
    ASSERT_TRUE (knob.isValid());
    const auto centre = (float) knob.getWidth() * 0.5f;
    for (int y = 0; y < knob.getHeight(); ++y)
        for (int x = 0; x < knob.getWidth(); ++x)
        {
            if (std::hypot ((float) x + 0.5f - centre, (float) y + 0.5f - centre) > centre + 0.5f)
            {
                ASSERT_EQ (knob.getPixelAt (x, y).getAlpha(), 0) << "at " << x << ", " << y;
            }
        }
}

TEST_P (KnobArtworkTest, BodyIsOpaque)
{
    const auto knob = loadArtwork (GetParam());
    ASSERT_TRUE (knob.isValid());
    const auto c = knob.getWidth() / 2;
    for (const auto& p : { juce::Point<int> { c, c }, { c / 3, c }, { c, c * 5 / 3 }, { c * 5 / 3, c } })
        EXPECT_EQ (knob.getPixelAt (p.x, p.y).getAlpha(), 255) << "at " << p.x << ", " << p.y;
}

TEST_P (KnobArtworkTest, PointerIsStraightUp)
{
    const auto knob = loadArtwork (GetParam());
    ASSERT_TRUE (knob.isValid());
    // The pointer is a few degrees wide, so its strongest point may sit just off the centre line.
    for (const auto ring : { 0.7f, 0.8f })
        EXPECT_LE (std::abs (pointerAngle (knob, ring)), 3) << "ring " << ring;
}

INSTANTIATE_TEST_SUITE_P (AllKnobs, KnobArtworkTest, ::testing::ValuesIn (knobNames),
                          [] (const auto& param) { return testName (param.param); });

TEST (ArtworkTest, BackgroundIsOpaqueEverywhere)
{
    // The editor draws the background without a fill under it.
    const auto background = loadArtwork ("QX_BG.png");
    ASSERT_TRUE (background.isValid());
    for (int y = 0; y < background.getHeight(); y += 7)
        for (int x = 0; x < background.getWidth(); x += 7)
            ASSERT_EQ (background.getPixelAt (x, y).getAlpha(), 255) << "at " << x << ", " << y;
}

TEST (ArtworkTest, FaderTracksRunUnderTheThumbs)
{
    // The look-and-feel draws only the thumb; the track it slides on is in the background, along
    // the middle of the cap (rows 2 to 34 of the 46-pixel thumb) across the whole travel.
    const auto background = loadArtwork ("QX_BG.png");
    ASSERT_TRUE (background.isValid());
    const auto scale = (float) background.getWidth() / 896.0f;
    const auto brightness = [&] (float x, float y)
    {
        return background.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale))
            .getPerceivedBrightness();
    };

    for (const auto& fader : faders)
    {
        const auto trackY = fader.bounds.getY() + 18.0f - 1.5f;
        for (auto x = fader.bounds.getX() + faderTrackInset + 20.0f;
             x <= fader.bounds.getRight() - faderTrackInset - 20.0f; x += 8.0f)
            EXPECT_LT (brightness (x, trackY), 0.6f * brightness (x, trackY + 12.0f))
                << fader.image << " at x " << x;
    }
}

TEST (ArtworkTest, ThumbCapLeavesTheCaptionAreaClear)
{
    // The "DRIVE" caption overlaps the lower part of the fader; the cap stays above it.
    for (const auto* name : { "QX_SLIDER_BLUE.png", "QX_SLIDER_PURPLE.png" })
    {
        const auto thumb = loadArtwork (name);
        ASSERT_TRUE (thumb.isValid());
        EXPECT_EQ (thumb.getPixelAt (thumb.getWidth() / 2, thumb.getHeight() / 3).getAlpha(), 255) << name;
        for (int x = 0; x < thumb.getWidth(); ++x)
            EXPECT_LT (thumb.getPixelAt (x, thumb.getHeight() - 4).getAlpha(), 24) << name << " at " << x;
    }
}

TEST (ArtworkTest, WritesAPreviewOfTheEditor)
{
    for (const auto& [scale, name] :
         { std::pair { 1.0f, "artwork-preview.png" }, std::pair { 2.0f, "artwork-preview@2x.png" } })
    {
        const auto preview = renderPreview (scale);
        const auto file = artworkFolder.getSiblingFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (preview, out));
    }
}
