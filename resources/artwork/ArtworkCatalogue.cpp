/*
 * Builds the artwork catalogue: each entry pairs a file name and pixel size with a function that
 * paints that image on demand from the given fonts. The knob and thumb helpers turn a shared style
 * or accent into such an entry, and the background and grid sheet use their own painters. Sizes
 * are fixed or derived from the layout's scale.
 */
#include "ArtworkCatalogue.h"

#include "ArtworkLayout.h"
#include "ArtworkPalette.h"
#include "BackgroundPainter.h"
#include "GridSheetPainter.h"
#include "KnobPainter.h"
#include "ThumbPainter.h"

namespace Tovrin::artwork
{
namespace
{
// Dark caps carry a light read-out (the coloured knobs), light caps a dark one (OUT, settings).
const KnobStyle purpleKnob { colours::accentPurple, juce::Colour (0xFF27272B), colours::textGrey,
                             colours::accentPink, 0 };
const KnobStyle blueKnob { colours::accentBlue, juce::Colour (0xFF27272B), colours::textGrey,
                           colours::accentBlue.brighter (0.6f), 0 };
// The white and both legacy styles pass transparent black in the fourth colour, where the purple
// and blue styles pass a coloured one; all start with zero ridges, which withRidges sets per size.
const KnobStyle whiteKnob { juce::Colour (0xFF8E9096), juce::Colour (0xFFE9E9EB), colours::darkGrey,
                            juce::Colours::transparentBlack, 0 };
const KnobStyle legacyWhiteKnob { juce::Colour (0xFF6A6C72), juce::Colour (0xFFE4E4E6), colours::accentPurple,
                                  juce::Colours::transparentBlack, 0 };
const KnobStyle legacyBlackKnob { juce::Colour (0xFF45464B), juce::Colour (0xFF1F1F22), colours::textGrey,
                                  juce::Colours::transparentBlack, 0 };

// Takes the style by value, so the shared constants stay untouched and each entry gets its own
// ridge count.
KnobStyle withRidges (KnobStyle style, int ridges)
{
    style.ridges = ridges;
    return style;
}

// Knobs are square: one size serves as width and height. The lambda copies size and style so it
// stays valid after this returns; it ignores the fonts.
ArtworkEntry knob (const char* fileName, int size, const KnobStyle& style)
{
    return { fileName, size, size,
             [size, style] (const ArtworkFonts&)
             {
                 // The true argument clears the image to transparent before the painter draws on
                 // it.
                 juce::Image image (juce::Image::ARGB, size, size, true);
                 juce::Graphics g (image);
                 KnobPainter (style).paint (g, (float) size);
                 return image;
             } };
}

ArtworkEntry thumb (const char* fileName, juce::Colour accent)
{
    // Thumb dimensions are the layout's thumb size times artScale, rounded to the nearest pixel.
    const auto width = juce::roundToInt (layout::thumbWidth * layout::artScale);
    const auto height = juce::roundToInt (layout::thumbHeight * layout::artScale);
    return { fileName, width, height,
             [width, height, accent] (const ArtworkFonts&)
             {
                 juce::Image image (juce::Image::ARGB, width, height, true);
                 juce::Graphics g (image);
                 ThumbPainter (accent).paint (g, (float) width, (float) height);
                 return image;
             } };
}
} // namespace

std::vector<ArtworkEntry> makeArtworkCatalogue()
{
    const auto backgroundWidth = juce::roundToInt ((float) layout::editorWidth * layout::artScale);
    const auto backgroundHeight = juce::roundToInt ((float) layout::editorHeight * layout::artScale);

    // The grid sheet's 2824 by 1738 appears twice, in the entry and in render, and both must
    // change together; big knobs use 60 ridges, small 24, legacy 20.
    return {
        { "QX_BG.png", backgroundWidth, backgroundHeight,
          [] (const ArtworkFonts& fonts) { return BackgroundPainter (fonts).render (layout::artScale); } },
        knob ("QX_KNOB_BLUE_BIG.png", 416, withRidges (blueKnob, 60)),
        knob ("QX_KNOB_BLUE_SMALL.png", 160, withRidges (blueKnob, 24)),
        knob ("QX_KNOB_PURPLE_BIG.png", 416, withRidges (purpleKnob, 60)),
        knob ("QX_KNOB_PURPLE_SMALL.png", 160, withRidges (purpleKnob, 24)),
        knob ("QX_KNOB_WHITE_SMALL.png", 160, withRidges (whiteKnob, 24)),
        thumb ("QX_SLIDER_BLUE.png", colours::accentBlue),
        thumb ("QX_SLIDER_PURPLE.png", colours::accentPurple),
        { "Zorvath Grid.png", 2824, 1738,
          [] (const ArtworkFonts& fonts) { return GridSheetPainter (fonts).render (2824, 1738); } },
        knob ("zorv_KNOB_BLACK.png", 128, withRidges (legacyBlackKnob, 20)),
        knob ("zorv_KNOB_WHITE.png", 128, withRidges (legacyWhiteKnob, 20)),
    };
}
} // namespace Tovrin::artwork
