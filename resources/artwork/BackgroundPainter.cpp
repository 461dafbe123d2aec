/*
 * Paints the editor's fixed background into one image. render makes an editor-sized canvas times
 * the scale and puts a scaling transform on it. It then calls the private painters back to front:
 * window, top bar, panels, knob seats, fader tracks, meter housing and emblem, so each later layer
 * covers earlier ones. Every painter works in editor coordinates and takes its positions from the
 * layout header, so the art lines up with the editor's controls at any scale. Once drawing is
 * done, addGrain adds fixed-seed noise to every pixel.
 */
#include "BackgroundPainter.h"

#include "ArtworkLayout.h"
#include "ArtworkPalette.h"

namespace Tovrin::artwork
{
namespace
{
// The panels the controls sit on; the output column between the two bands.
const juce::Rectangle<float> lowPanel { 16, 72, 368, 432 };
// The panels leave 8-pixel gutters. The low panel ends at 384, the output panel spans 392 to 504,
// and the high panel runs from 512 to 880, which leaves 16 pixels to the 896 edge, the same as the
// low panel's left margin.
const juce::Rectangle<float> outputPanel { 392, 72, 112, 432 };
const juce::Rectangle<float> highPanel { 512, 72, 368, 432 };
// Corner radius of all three panels. paintPanel also insets the accent strip by it, which keeps
// the strip off the rounded corners.
constexpr float panelCorner = 14.0f;

// The high band has no knob above WIDTH; the product's mark fills that place.
const juce::Point<float> emblemCentre { 808, 152 };

// Returns the bounding square of a circle, which is the form fillEllipse and drawEllipse take. For
// example, centre 808, 152 with radius 30 gives 778, 122, 60 x 60.
juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return { centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f };
}

// The LED cells' vertical centre of a row, 0 being the bottom row.
float meterRowCentre (int row)
{
    // Height of the whole LED stack: 9 x 17 + 8 x 1.5 = 165 pixels.
    const auto stack = (float) layout::meterLedCount * layout::meterLedSize +
                       (float) (layout::meterLedCount - 1) * layout::meterLedGap;
    // The stack is centred in the meter's height less a 1-pixel border at each end. The top row's
    // upper edge is 76 + (272 - 2 - 165) / 2 + 1 = 129.5.
    const auto top =
        layout::levelMeter.getY() + (layout::levelMeter.getHeight() - 2.0f - stack) * 0.5f + 1.0f;
    // Rows count upward, so row 8 is the top. Row 8's centre is 129.5 + 8.5 = 138, and row 0's is
    // 129.5 + 8 x 18.5 + 8.5 = 286.
    return top + (float) (layout::meterLedCount - 1 - row) * (layout::meterLedSize + layout::meterLedGap) +
           layout::meterLedSize * 0.5f;
}
} // namespace

juce::Image BackgroundPainter::render (float scale) const
{
    // The size is rounded to whole pixels, so scale 2 gives 1792 x 1056. The final true clears the
    // canvas to transparent.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) layout::editorWidth * scale),
                       juce::roundToInt ((float) layout::editorHeight * scale), true);
    {
        // The Graphics lives in its own block, so all drawing is finished and the context released
        // before addGrain reads the pixels back.
        juce::Graphics g (image);
        // Maps the editor coordinates used by every painter below onto the scaled canvas.
        g.addTransform (juce::AffineTransform::scale (scale));

        paintWindow (g);
        paintTopBar (g);
        // Each band title is centred on its big frequency knob rather than on its panel; the
        // output title uses its own panel's centre.
        paintPanel (g, lowPanel, colours::accentPurple, "LOW BAND", layout::lowFrequencyKnob.getCentreX());
        paintPanel (g, outputPanel, colours::accentPink, "OUTPUT", outputPanel.getCentreX());
        paintPanel (g, highPanel, colours::accentBlue, "HIGH BAND", layout::highFrequencyKnob.getCentreX());

        for (const auto& knob :
             { layout::lowResoKnob, layout::lowGritKnob, layout::lowMixKnob, layout::lowFrequencyKnob })
            paintKnobSeat (g, knob, colours::accentPurple);
        for (const auto& knob : { layout::highFrequencyKnob, layout::highWidthKnob, layout::highMixKnob })
            paintKnobSeat (g, knob, colours::accentBlue);
        // The output knob's scale is grey, belonging to neither band.
        paintKnobSeat (g, layout::outputKnob, colours::textGrey);

        paintFaderTrack (g, layout::lowDriveFader, colours::accentPurple);
        paintFaderTrack (g, layout::highDriveFader, colours::accentBlue);
        paintMeterHousing (g);
        paintEmblem (g, emblemCentre);
    }
    // The grain is added after scaling, so each canvas pixel gets its own noise value, not each
    // editor pixel.
    addGrain (image);
    return image;
}

void BackgroundPainter::paintWindow (juce::Graphics& g) const
{
    const auto bounds =
        juce::Rectangle<float> (0, 0, (float) layout::editorWidth, (float) layout::editorHeight);
    // Base fill: a vertical gradient from the window's top colour to its bottom colour over the
    // full height.
    g.setGradientFill (
        juce::ColourGradient::vertical (colours::windowTop, 0.0f, colours::windowBottom, bounds.getBottom()));
    g.fillRect (bounds);

    // A wide, faint glow in each band's colour behind its panel ties the surfaces together.
    for (const auto& [panel, accent] :
         { std::pair { lowPanel, colours::accentPurple }, std::pair { highPanel, colours::accentBlue } })
    {
        // Each glow is a radial gradient, as set by the final true. It runs from 10 % of the
        // accent at the panel's centre to clear at three quarters of the panel's width away, 276
        // pixels. It is filled over the whole window, so it spills past the panel.
        const auto centre = panel.getCentre();
        g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.10f), centre, accent.withAlpha (0.0f),
                                                 centre.translated (panel.getWidth() * 0.75f, 0.0f), true));
        g.fillRect (bounds);
    }
}

void BackgroundPainter::paintTopBar (juce::Graphics& g) const
{
    const juce::Rectangle<float> bar { 0, 0, (float) layout::editorWidth, layout::topBarHeight };
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xFF29292D), 0.0f,
                                                       juce::Colour (0xFF1F1F22), bar.getBottom()));
    g.fillRect (bar);

    // A light 1-pixel line on the bar's top edge and a dark one on its bottom edge, followed by a
    // 10-pixel shadow fading down onto the window.
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRect (bar.withHeight (1.0f));
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.fillRect (bar.withY (bar.getBottom() - 1.0f).withHeight (1.0f));
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.45f),
                                                       bar.getBottom(), juce::Colours::black.withAlpha (0.0f),
                                                       bar.getBottom() + 10.0f));
    g.fillRect (bar.withY (bar.getBottom()).withHeight (10.0f));

    // The preset bar sits in a shallow rail.
    const auto rail = layout::presetBar.expanded (4.0f);
    // The rail is the preset bar grown by 4 on every side: 168, 11, 684 x 42. A light outline
    // shifted down half a pixel and a dark one shifted up make it read as sunk.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRoundedRectangle (rail, 16.0f);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.drawRoundedRectangle (rail.translated (0.0f, 0.5f), 16.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRoundedRectangle (rail.translated (0.0f, -0.5f), 16.0f, 1.0f);

    paintLogo (g);
}

void BackgroundPainter::paintLogo (juce::Graphics& g) const
{
    // Keeps 10 pixels clear on each side of the info panel's hitbox, leaving 108 pixels of width
    // starting at x 42.
    const auto area = layout::infoPanelHitbox.reduced (10.0f, 0.0f);
    auto wordmark = fonts.jostBlack (30.0f).withExtraKerningFactor (0.04f);
    const auto width = wordmark.getStringWidthFloat ("ZORVATH");
    // Measured at 30 pixels, the wordmark only ever shrinks, in proportion to the space. For
    // example, a 135-pixel-wide word would become 30 x 108 / 135 = 24 pixels high.
    wordmark = wordmark.withHeight (30.0f * juce::jmin (1.0f, area.getWidth() / width));

    // The word sits in a 40-pixel band from y 6. Its gradient runs from white at y 16 to a
    // slightly darkened grey at y 38.
    const auto wordArea = area.withHeight (40.0f).withY (6.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white, wordArea.getY() + 10.0f,
                                                       colours::textGrey.darker (0.15f),
                                                       wordArea.getBottom() - 8.0f));
    g.setFont (wordmark);
    g.drawText ("ZORVATH", wordArea, juce::Justification::centred, false);

    // A hairline in the two bands' colours under the name.
    const auto lineY = 42.0f;
    // The hairline at y 42 starts and ends 6 pixels inside the area. It runs purple to blue, with
    // pink added at the midpoint.
    juce::ColourGradient accents (colours::accentPurple, area.getX() + 6.0f, lineY, colours::accentBlue,
                                  area.getRight() - 6.0f, lineY, false);
    accents.addColour (0.5, colours::accentPink);
    g.setGradientFill (accents);
    g.fillRoundedRectangle ({ area.getX() + 6.0f, lineY, area.getWidth() - 12.0f, 1.5f }, 0.75f);

    g.setColour (colours::textGrey.withAlpha (0.5f));
    // TOVRIN sits in a 10-pixel line from y 46, just under the hairline, in faint grey with wide
    // letter spacing.
    paintLetterSpaced (g, "TOVRIN", fonts.montserratMedium (7.5f).withExtraKerningFactor (0.45f),
                       { area.getX(), 46.0f, area.getWidth(), 10.0f }, juce::Justification::centred);
}

void BackgroundPainter::paintPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent,
                                    const juce::String& title, float titleCentreX) const
{
    juce::Path shape;
    shape.addRoundedRectangle (area, panelCorner);
    // The drop shadow goes first so the panel fill covers it inside the shape. It then shows only
    // around the panel, strongest below because of its 6-pixel downward offset.
    juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 16, { 0, 6 }).drawForPath (g, shape);

    g.setGradientFill (juce::ColourGradient::vertical (colours::panelTop, area.getY(), colours::panelBottom,
                                                       area.getBottom()));
    g.fillPath (shape);

    // Lit top edge fading down the sides, dark hairline around.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.10f), area.getY(),
                                                       juce::Colours::white.withAlpha (0.0f),
                                                       area.getY() + 48.0f));
    // Stroking the outline with a gradient that fades out 48 pixels below the top lights only the
    // top edge and the start of the sides.
    g.strokePath (shape, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // This outline sits half a pixel outside the panel, and its radius grows by the same half
    // pixel so it stays parallel to the fill's corners.
    g.drawRoundedRectangle (area.expanded (0.5f), panelCorner + 0.5f, 1.0f);

    // The band's colour as a short glowing strip on the top edge.
    const auto strip = area.reduced (panelCorner + 8.0f, 0.0f).withHeight (2.0f).translated (0.0f, 0.5f);
    // The strip is inset by the corner radius plus 8, so the low panel's strip runs from 38 to
    // 362. Its gradient is clear at both ends and peaks in a brightened accent at the middle.
    juce::ColourGradient glow (accent.withAlpha (0.0f), strip.getX(), 0.0f, accent.withAlpha (0.0f),
                               strip.getRight(), 0.0f, false);
    glow.addColour (0.5, accent.brighter (0.4f));
    g.setGradientFill (glow);
    g.fillRect (strip);

    // Each title is centred over what it names: the band's big scale, or the output column.
    g.setColour (colours::textGrey.withAlpha (0.55f));
    // The 120 x 14 title box is centred 14 pixels below the panel's top. The low title, for
    // example, centres at 256, 86.
    paintLetterSpaced (
        g, title, fonts.montserratBold (9.5f).withExtraKerningFactor (0.3f),
        juce::Rectangle<float> (120.0f, 14.0f).withCentre ({ titleCentreX, area.getY() + 14.0f }),
        juce::Justification::centred);
}

void BackgroundPainter::paintKnobSeat (juce::Graphics& g, juce::Rectangle<float> knob,
                                       juce::Colour accent) const
{
    const auto centre = knob.getCentre();
    const auto radius = knob.getWidth() * 0.5f;
    // Only the two 208-pixel frequency knobs count as big. They get a deeper shadow, a wider seat
    // and arc, thicker strokes and more ticks than the 80-pixel knobs.
    const auto big = knob.getWidth() > 100.0f;

    // The light comes from above: the shadow falls below the knob and never turns with it.
    juce::Path body;
    // The shadow is cast by a disc 1 pixel smaller than the knob, moved 5 or 3 pixels down. Only
    // the shadow is drawn, and the seat drawn next covers most of it, leaving darkness below.
    body.addEllipse (circle (centre.translated (0.0f, big ? 5.0f : 3.0f), radius - 1.0f));
    juce::DropShadow (juce::Colours::black.withAlpha (0.8f), big ? 18 : 9, {}).drawForPath (g, body);

    // A recessed seat a little wider than the knob.
    const auto seat = circle (centre, radius + (big ? 4.0f : 3.0f));
    // The seat is shaded dark at the top and lighter at the bottom, so it reads as a hollow lit
    // from above. A faint light rim goes around it.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.85f), seat.getY(),
                                                       juce::Colour (0xFF1A1A1D), seat.getBottom()));
    g.fillEllipse (seat);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.drawEllipse (seat.expanded (0.5f), 1.0f);

    // Scale: an arc in the band's colour over the knob's travel with ticks outside it.
    const auto arcRadius = radius + (big ? 8.0f : 6.0f);
    juce::Path arc;
    // The arc spans 1.2 pi to 2.8 pi, the editor's rotary range, so the scale covers exactly the
    // pointer's travel.
    arc.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, layout::rotaryStartAngle,
                       layout::rotaryEndAngle, true);
    g.setColour (accent.withAlpha (0.55f));
    g.strokePath (arc, juce::PathStrokeType (big ? 1.5f : 1.2f, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));

    const int ticks = big ? 21 : 11;
    for (int i = 0; i < ticks; ++i)
    {
        // Major ticks mark both ends and the middle: 0, 5 and 10 of 11, or 0, 10 and 20 of 21. The
        // middle tick points straight up.
        const auto major = i == 0 || i == ticks - 1 || i == ticks / 2;
        // Ticks are spread evenly over the range. With 11 ticks each step is 0.16 pi, about 29
        // degrees.
        const auto angle = layout::rotaryStartAngle + (layout::rotaryEndAngle - layout::rotaryStartAngle) *
                                                          (float) i / (float) (ticks - 1);
        // Ticks start 2.5 pixels outside the arc. Major ticks are longer and brighter than minor
        // ones.
        const auto inner = arcRadius + 2.5f;
        const auto outer = inner + (major ? (big ? 7.0f : 5.0f) : (big ? 4.0f : 3.0f));
        g.setColour (major ? colours::textGrey.withAlpha (0.7f) : colours::textGrey.withAlpha (0.28f));
        g.drawLine (
            { centre.getPointOnCircumference (inner, angle), centre.getPointOnCircumference (outer, angle) },
            major ? 1.5f : 1.0f);
    }
}

void BackgroundPainter::paintFaderTrack (juce::Graphics& g, juce::Rectangle<float> fader,
                                         juce::Colour accent) const
{
    // Follows the thumb centre's travel. The low fader runs from 144 + 12 + 20 = 176 to 368 - 12 -
    // 20 = 336.
    const auto travelStart = fader.getX() + layout::faderTrackInset + layout::thumbWidth * 0.5f;
    const auto travelEnd = fader.getRight() - layout::faderTrackInset - layout::thumbWidth * 0.5f;
    // Centre of the thumb's cap, 18 pixels below the fader's top. That puts both faders' grooves
    // at y 410.
    const auto y = fader.getY() + (layout::thumbCapTop + layout::thumbCapBottom) * 0.5f;

    // The 6-pixel groove is centred on that line and reaches 10 pixels past each end of the
    // travel, so the thumb's centre never reaches its rounded ends.
    const juce::Rectangle<float> groove { travelStart - 10.0f, y - 3.0f, travelEnd - travelStart + 20.0f,
                                          6.0f };
    g.setColour (colours::well);
    g.fillRoundedRectangle (groove, 3.0f);
    // An inner shadow fades from the groove's top edge to its middle, making the groove look cut
    // in.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.8f), groove.getY(),
                                                       juce::Colours::black.withAlpha (0.0f),
                                                       groove.getCentreY()));
    g.fillRoundedRectangle (groove, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    // A faint light line on the groove's bottom row, rounded to a whole pixel, reads as the lit
    // lower lip.
    g.drawHorizontalLine (juce::roundToInt (groove.getBottom()), groove.getX() + 3.0f,
                          groove.getRight() - 3.0f);

    // A faint line of the band's colour in the groove.
    g.setColour (accent.withAlpha (0.35f));
    // Inset 4 pixels from the ends and 2.5 from top and bottom, which leaves a 1-pixel accent line
    // along the groove.
    g.fillRect (groove.reduced (4.0f, 2.5f));

    // Eleven ticks at tenths of the travel sit above the fader, with majors at 0, 5 and 10. Major
    // ticks are 7 pixels tall and minor ones 4, and all end 3 pixels above the fader's top.
    for (int i = 0; i <= 10; ++i)
    {
        const auto x = travelStart + (travelEnd - travelStart) * (float) i / 10.0f;
        const auto major = i % 5 == 0;
        g.setColour (colours::textGrey.withAlpha (major ? 0.6f : 0.25f));
        g.fillRect (juce::Rectangle<float> (x - 0.5f, fader.getY() - (major ? 10.0f : 7.0f), 1.0f,
                                            major ? 7.0f : 4.0f));
    }
}

void BackgroundPainter::paintMeterHousing (juce::Graphics& g) const
{
    const auto& meter = layout::levelMeter;
    // The well follows the outer edges of the LED rows, 129.5 to 294.5. It grows 8 pixels past
    // each edge and sits 1 pixel inside each side: 426, 121.5, 46 x 181.
    const auto top = meterRowCentre (layout::meterLedCount - 1) - layout::meterLedSize * 0.5f;
    const auto bottom = meterRowCentre (0) + layout::meterLedSize * 0.5f;
    const juce::Rectangle<float> well { meter.getX() + 1.0f, top - 8.0f, meter.getWidth() - 2.0f,
                                        bottom - top + 16.0f };

    g.setColour (juce::Colour (0xFF0A0A0C));
    g.fillRoundedRectangle (well, 9.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.7f), well.getY(),
                                                       juce::Colours::black.withAlpha (0.0f),
                                                       well.getY() + 12.0f));
    g.fillRoundedRectangle (well, 9.0f);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.drawRoundedRectangle (well.translated (0.0f, 0.5f), 9.0f, 1.0f);

    // The level each row lights at, beside the row.
    const char* const labels[] = { "-50", "-40", "-30", "-24", "-18", "-12", "-7", "-3", "0" };
    g.setFont (fonts.montserratMedium (8.0f));
    // Labels are indexed by row, so the bottom row reads -50 and the top reads 0, drawn brighter.
    // Each label is right-aligned in the 29 pixels between the output panel's left edge and 5
    // pixels short of the well.
    for (int row = 0; row < layout::meterLedCount; ++row)
    {
        const auto y = meterRowCentre (row);
        g.setColour (colours::textGrey.withAlpha (row == layout::meterLedCount - 1 ? 0.75f : 0.45f));
        g.drawText (labels[row],
                    juce::Rectangle<float> (outputPanel.getX(), y - 5.0f,
                                            well.getX() - outputPanel.getX() - 5.0f, 10.0f),
                    juce::Justification::centredRight, false);
        g.setColour (colours::textGrey.withAlpha (0.25f));
        // A short tick just right of the well marks each row's centre.
        g.fillRect (juce::Rectangle<float> (well.getRight() + 4.0f, y - 0.5f, 5.0f, 1.0f));
    }

    g.setColour (colours::textGrey.withAlpha (0.45f));
    g.setFont (fonts.montserratBold (8.0f));
    // L and R are centred over the two LED columns on either side of the meter's centre line, each
    // a cell plus a gap wide, 13 pixels above the well. dB sits 4 pixels below the well.
    const auto columnWidth = layout::meterLedSize + layout::meterLedGap;
    const auto labelY = well.getY() - 13.0f;
    g.drawText ("L", juce::Rectangle<float> (meter.getCentreX() - columnWidth, labelY, columnWidth, 10.0f),
                juce::Justification::centred, false);
    g.drawText ("R", juce::Rectangle<float> (meter.getCentreX(), labelY, columnWidth, 10.0f),
                juce::Justification::centred, false);
    g.drawText ("dB", juce::Rectangle<float> (meter.getX(), well.getBottom() + 4.0f, meter.getWidth(), 10.0f),
                juce::Justification::centred, false);
}

void BackgroundPainter::paintEmblem (juce::Graphics& g, juce::Point<float> centre) const
{
    // Engraved into the panel: a dark cut with a lit lower edge, no colour, so it never reads
    // as a control.
    const auto engrave = [&g] (const std::function<void (juce::Colour, float)>& draw)
    {
        // Each shape is drawn twice: a faint white copy 1 pixel lower, then the dark copy in place
        // over it. Only a lit lower edge of the white copy stays visible.
        draw (juce::Colours::white.withAlpha (0.06f), 1.0f);
        draw (juce::Colours::black.withAlpha (0.55f), 0.0f);
    };

    engrave (
        [&] (juce::Colour colour, float dy)
        {
            g.setColour (colour);
            // Two rings, radius 30 and 24, around the emblem's centre.
            g.drawEllipse (circle (centre.translated (0.0f, dy), 30.0f), 1.5f);
            g.drawEllipse (circle (centre.translated (0.0f, dy), 24.0f), 1.0f);
        });

    engrave (
        [&] (juce::Colour colour, float dy)
        {
            g.setColour (colour);
            g.setFont (fonts.jostBlack (30.0f));
            // The letter is centred in the inner ring's square, raised 1 pixel.
            g.drawText ("Z", circle (centre.translated (0.0f, dy - 1.0f), 24.0f),
                        juce::Justification::centred, false);
        });
}

void BackgroundPainter::paintLetterSpaced (juce::Graphics& g, const juce::String& text, juce::Font font,
                                           juce::Rectangle<float> area,
                                           juce::Justification justification) const
{
    // Extra kerning also follows the last letter; shift by half of it so the text stays centred.
    const auto trailing = font.getExtraKerningFactor() * font.getHeight();
    g.setFont (font);
    // Only horizontally centred text gets this shift. A 9.5-pixel font with factor 0.3 trails 2.85
    // pixels and so moves 1.425 to the right.
    g.drawText (text,
                area.translated (justification.testFlags (juce::Justification::horizontallyCentred)
                                     ? trailing * 0.5f
                                     : 0.0f,
                                 0.0f),
                justification, false);
}

void BackgroundPainter::addGrain (juce::Image& image)
{
    // Fixed-seed grain: a printed surface rather than a flat fill, the same on every build.
    juce::Random random (0x5A0F);
    // Clamping each channel to 0..255 keeps the noise from wrapping near black or white.
    const auto channel = [] (int value) { return (juce::uint8) juce::jlimit (0, 255, value); };
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            // One offset from -2 to 2 is added equally to red, green and blue, so the grain
            // changes brightness without tinting. The fixed seed and the row-by-row visiting order
            // give the same pattern for the same image size.
            const auto n = random.nextInt (5) - 2;
            // The rebuilt colour has full alpha, so every pixel of the finished background is
            // opaque.
            pixels.setPixelColour (x, y,
                                   juce::Colour (channel (c.getRed() + n), channel (c.getGreen() + n),
                                                 channel (c.getBlue() + n)));
        }
}
} // namespace Tovrin::artwork
