#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace PanelPainterDetail
{
// Stack Blur's fixed-point divisor for a radius: (sum * multiplier) >> shift is close to
// sum / (radius + 1)^2.
std::uint32_t stackBlurMultiplier (int radius);
int stackBlurShift (int radius);

// Blurs every channel of the image in place, rows first, then columns; edge pixels repeat.
void stackBlur (juce::Image& image, int radius);

// The inset at which a cached shadow image holds its rectangle.
inline int shadowPadding (int blurRadius)
{
    return 2 * juce::jmax (2, blurRadius) + 6;
}

// Images made so far: lets tests see that a second paint of the same panel renders nothing new.
size_t shadowCacheSize();
} // namespace PanelPainterDetail
