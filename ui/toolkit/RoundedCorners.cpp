/*
 * Builds and fills rectangles with only some corners rounded. Both functions fall back to a plain
 * rectangle when cornerSize is not positive or no corner is flagged, so callers may pass any
 * combination of flags and sizes.
 */
#include "ui/toolkit/RoundedCorners.h"

juce::Path makeRoundedRectPath (juce::Rectangle<float> area, float cornerSize, RoundedCorners corners)
{
    juce::Path path;
    if (cornerSize > 0.0f && corners.any())
        path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerSize,
                                  cornerSize, corners.topLeft, corners.topRight, corners.bottomLeft,
                                  corners.bottomRight);
    else
        path.addRectangle (area);
    return path;
}

void fillRoundedRectWithCorners (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                                 RoundedCorners corners)
{
    // Uses the same test as makeRoundedRectPath, so the square case skips building a path and
    // fills the rectangle directly.
    if (cornerSize > 0.0f && corners.any())
        g.fillPath (makeRoundedRectPath (area, cornerSize, corners));
    else
        g.fillRect (area);
}
