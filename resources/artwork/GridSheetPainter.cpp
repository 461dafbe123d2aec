/*
 * Draws a labelled reference sheet of the editor's layout. render fills the canvas it is given and
 * centres a 3x copy of the 896 x 528 window, 2688 x 1584 pixels, 12 pixels below the canvas
 * middle. It then paints the grid, the rulers, a box for each control and the title, each later
 * layer over the earlier ones. The control boxes come from the same layout header the background
 * is drawn around, so the sheet shows the positions the art assumes.
 */
#include "GridSheetPainter.h"

#include "ArtworkLayout.h"
#include "ArtworkPalette.h"

namespace Tovrin::artwork
{
namespace
{
// Sheet pixels per editor pixel. Grid lines fall every 8 editor pixels, with stronger major lines
// every 64.
constexpr float sheetScale = 3.0f;
constexpr int gridStep = 8;
constexpr int majorStep = 64;

// One labelled box: its name, its rectangle in editor coordinates, whether it is drawn as a
// circle, and its outline colour.
struct Placement
{
    const char* name;
    juce::Rectangle<float> bounds;
    bool round;
    juce::Colour colour;
};
} // namespace

juce::Image GridSheetPainter::render (int width, int height) const
{
    // The window's size does not depend on the canvas, so the caller's width and height only set
    // the margins around it.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF101214));

    const auto window = juce::Rectangle<float> ((float) layout::editorWidth * sheetScale,
                                                (float) layout::editorHeight * sheetScale)
                            .withCentre ({ (float) width * 0.5f, (float) height * 0.5f + 12.0f });
    g.setColour (juce::Colour (0xFF16191C));
    g.fillRect (window);

    paintGrid (g, window, sheetScale);
    paintRulers (g, window, sheetScale);
    paintControls (g, window, sheetScale);
    paintTitle (g, window);
    return image;
}

void GridSheetPainter::paintGrid (juce::Graphics& g, juce::Rectangle<float> window, float scale) const
{
    // Multiples of 64 are drawn brighter and 2 pixels wide; for example, x 64 lies at the window's
    // left plus 192. The loop includes 896, closing the grid on the right edge.
    for (int x = 0; x <= layout::editorWidth; x += gridStep)
    {
        g.setColour (colours::teal.withAlpha (x % majorStep == 0 ? 0.55f : 0.16f));
        g.fillRect (juce::Rectangle<float> (window.getX() + (float) x * scale - 0.5f, window.getY(),
                                            x % majorStep == 0 ? 2.0f : 1.0f, window.getHeight()));
    }
    for (int y = 0; y <= layout::editorHeight; y += gridStep)
    {
        g.setColour (colours::teal.withAlpha (y % majorStep == 0 ? 0.55f : 0.16f));
        g.fillRect (juce::Rectangle<float> (window.getX(), window.getY() + (float) y * scale - 0.5f,
                                            window.getWidth(), y % majorStep == 0 ? 2.0f : 1.0f));
    }

    g.setColour (colours::teal.withAlpha (0.35f));
    // Tints the 192-pixel band covering the editor's top bar.
    g.fillRect (window.withHeight (layout::topBarHeight * scale));
    g.setColour (colours::teal);
    g.drawRect (window, 3.0f);
}

void GridSheetPainter::paintRulers (juce::Graphics& g, juce::Rectangle<float> window, float scale) const
{
    g.setFont (fonts.montserratMedium (18.0f));
    g.setColour (colours::textGrey.withAlpha (0.7f));
    // Labels every major line along the bottom, 8 pixels below the window. The left column of
    // labels stops at 512, because 528 is not a multiple of 64, but the bottom row reaches 896.
    for (int x = 0; x <= layout::editorWidth; x += majorStep)
        g.drawText (juce::String (x),
                    juce::Rectangle<float> (window.getX() + (float) x * scale - 40.0f,
                                            window.getBottom() + 8.0f, 80.0f, 22.0f),
                    juce::Justification::centred, false);
    for (int y = 0; y <= layout::editorHeight; y += majorStep)
        g.drawText (juce::String (y),
                    juce::Rectangle<float> (window.getX() - 62.0f, window.getY() + (float) y * scale - 11.0f,
                                            54.0f, 22.0f),
                    juce::Justification::centredRight, false);
}

void GridSheetPainter::paintControls (juce::Graphics& g, juce::Rectangle<float> window, float scale) const
{
    const Placement placements[] = {
        { "lowResoKnob", layout::lowResoKnob, true, colours::accentPurple },
        { "lowGritKnob", layout::lowGritKnob, true, colours::accentPurple },
        { "lowMixKnob", layout::lowMixKnob, true, colours::accentPurple },
        { "lowFrequencyKnob", layout::lowFrequencyKnob, true, colours::accentPurple },
        { "lowDriveFader", layout::lowDriveFader, false, colours::accentPurple },
        { "highFrequencyKnob", layout::highFrequencyKnob, true, colours::accentBlue },
        { "highWidthKnob", layout::highWidthKnob, true, colours::accentBlue },
        { "highMixKnob", layout::highMixKnob, true, colours::accentBlue },
        { "highDriveFader", layout::highDriveFader, false, colours::accentBlue },
        { "outputKnob", layout::outputKnob, true, colours::textGrey },
        { "levelMeter", layout::levelMeter, false, colours::textGrey },
        { "infoPanelHitbox", layout::infoPanelHitbox, false, colours::accentPink },
        { "presetBar", layout::presetBar, false, colours::accentPink },
    };

    // Scales a rectangle by 3 and moves it onto the window. lowResoKnob at 48, 112, 80 x 80
    // becomes 144, 336, 240 x 240 from the window's corner.
    const auto toSheet = [&] (juce::Rectangle<float> r)
    { return (r * scale).translated (window.getX(), window.getY()); };

    for (const auto& p : placements)
    {
        const auto area = toSheet (p.bounds);
        g.setColour (p.colour.withAlpha (0.18f));
        // Round controls are filled as discs but outlined with both their square and a circle, so
        // their hit area stays visible.
        p.round ? g.fillEllipse (area) : g.fillRect (area);
        g.setColour (p.colour.brighter (0.4f));
        g.drawRect (area, 2.0f);
        if (p.round)
            g.drawEllipse (area.reduced (1.0f), 2.0f);

        g.setColour (colours::textGrey);
        g.setFont (fonts.montserratBold (17.0f));
        g.drawText (p.name, area.reduced (6.0f).withHeight (22.0f), juce::Justification::topLeft, false);
        g.setFont (fonts.montserratLight (15.0f));
        // Position and size are truncated to integers, giving for example "48, 112  80 x 80" on
        // the line under the name.
        g.drawText (juce::String ((int) p.bounds.getX()) + ", " + juce::String ((int) p.bounds.getY()) +
                        "  " + juce::String ((int) p.bounds.getWidth()) + " x " +
                        juce::String ((int) p.bounds.getHeight()),
                    area.reduced (6.0f).withTrimmedTop (22.0f).withHeight (20.0f),
                    juce::Justification::topLeft, false);
    }
}

void GridSheetPainter::paintTitle (juce::Graphics& g, juce::Rectangle<float> window) const
{
    // The title line sits at y 14 across the window's width, with the product name on the left and
    // the sheet's scale caption on the right.
    const juce::Rectangle<float> titleArea { window.getX(), 14.0f, window.getWidth(), 40.0f };
    g.setColour (colours::textGrey);
    g.setFont (fonts.jostBlack (36.0f));
    g.drawText ("ZORVATH", titleArea, juce::Justification::centredLeft, false);
    g.setColour (colours::textGrey.withAlpha (0.6f));
    g.setFont (fonts.montserratMedium (18.0f));
    g.drawText ("layout grid  896 x 528  -  8 px grid, 64 px major  -  drawn at 3x", titleArea,
                juce::Justification::centredRight, false);
}
} // namespace Tovrin::artwork
