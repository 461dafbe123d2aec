#pragma once

#include "ArtworkFonts.h"

namespace Tovrin::artwork
{
// The layout sheet that ships beside the art: the window's 8-pixel grid at three times its size,
// with every control's place outlined and named, for checking art against the editor's layout.
class GridSheetPainter
{
public:
    explicit GridSheetPainter (const ArtworkFonts& fontsToUse) : fonts (fontsToUse) {}

    juce::Image render (int width, int height) const;

private:
    void paintGrid (juce::Graphics& g, juce::Rectangle<float> window, float scale) const;
    void paintRulers (juce::Graphics& g, juce::Rectangle<float> window, float scale) const;
    void paintControls (juce::Graphics& g, juce::Rectangle<float> window, float scale) const;
    void paintTitle (juce::Graphics& g, juce::Rectangle<float> window) const;

    const ArtworkFonts& fonts;
};
} // namespace Tovrin::artwork
