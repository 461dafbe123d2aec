#include "ThumbPainter.h"

#include "ArtworkLayout.h"

namespace Tovrin::artwork
{
void ThumbPainter::paint (juce::Graphics& g, float widthPx, float heightPx) const
{
    const auto unit = widthPx / layout::thumbWidth;
    const auto scaleY = heightPx / layout::thumbHeight;
    const juce::Rectangle<float> cap { 3.0f * unit, layout::thumbCapTop * scaleY, widthPx - 6.0f * unit,
                                       (layout::thumbCapBottom - layout::thumbCapTop) * scaleY };

    paintBody (g, cap, unit);
    paintGrip (g, cap, unit);
}

void ThumbPainter::paintBody (juce::Graphics& g, juce::Rectangle<float> cap, float unit) const
{
    const auto corner = 5.0f * unit;
    juce::Path body;
    body.addRoundedRectangle (cap, corner);

    // The thumb is never rotated, so its shadow and light can have a direction.
    juce::DropShadow (juce::Colours::black.withAlpha (0.75f), juce::roundToInt (5.0f * unit),
                      { 0, juce::roundToInt (3.0f * unit) })
        .drawForPath (g, body);

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xFF505056), cap.getY(),
                                                       juce::Colour (0xFF2A2A2E), cap.getBottom()));
    g.fillPath (body);

    // Bevel: light along the top edge, shade along the bottom.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.22f), cap.getY(),
                                                       juce::Colours::white.withAlpha (0.0f),
                                                       cap.getY() + 6.0f * unit));
    g.strokePath (body, juce::PathStrokeType (1.2f * unit));
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawRoundedRectangle (cap.expanded (0.5f * unit), corner + 0.5f * unit, 1.0f * unit);
}

void ThumbPainter::paintGrip (juce::Graphics& g, juce::Rectangle<float> cap, float unit) const
{
    const auto centreX = cap.getCentreX();
    const auto top = cap.getY() + 6.0f * unit;
    const auto bottom = cap.getBottom() - 6.0f * unit;

    // Grooves either side of the indicator, each a dark cut with a lit edge.
    for (const auto offset : { -11.0f, -7.5f, 7.5f, 11.0f })
    {
        const auto x = centreX + offset * unit;
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRect (juce::Rectangle<float> (x - 0.6f * unit, top + 2.0f * unit, 1.2f * unit,
                                            bottom - top - 4.0f * unit));
        g.setColour (juce::Colours::white.withAlpha (0.10f));
        g.fillRect (juce::Rectangle<float> (x + 0.6f * unit, top + 2.0f * unit, 0.8f * unit,
                                            bottom - top - 4.0f * unit));
    }

    // The indicator marks the value on the track; a glow ties it to its band's colour.
    const juce::Rectangle<float> indicator { centreX - 1.5f * unit, top, 3.0f * unit, bottom - top };
    g.setColour (accent.withAlpha (0.45f));
    g.fillRoundedRectangle (indicator.expanded (2.0f * unit, 1.0f * unit), 2.5f * unit);
    g.setColour (accent.brighter (0.9f));
    g.fillRoundedRectangle (indicator, 1.5f * unit);
}
} // namespace Tovrin::artwork
