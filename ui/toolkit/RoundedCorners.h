#pragma once

#include <juce_graphics/juce_graphics.h>

// Which corners of a rectangle are rounded, so neighbouring buttons and their flashes can form
// one joined bar.
struct RoundedCorners
{
    bool topLeft = true, topRight = true, bottomLeft = true, bottomRight = true;

    bool any() const noexcept { return topLeft || topRight || bottomLeft || bottomRight; }
    bool all() const noexcept { return topLeft && topRight && bottomLeft && bottomRight; }
};

// The area with the chosen corners rounded, or the plain rectangle when cornerSize is 0 or no
// corner is rounded.
juce::Path makeRoundedRectPath (juce::Rectangle<float> area, float cornerSize, RoundedCorners corners);

void fillRoundedRectWithCorners (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                                 RoundedCorners corners);
