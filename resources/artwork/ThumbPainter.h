#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Tovrin::artwork
{
// The cap of a horizontal fader, drawn unrotated over the track in the background. Only the
// upper part of the picture holds the cap; the rest stays clear for the caption under the track.
class ThumbPainter
{
public:
    explicit ThumbPainter (juce::Colour accentColour) : accent (accentColour) {}

    // Draws into a picture of the given size, which is the editor's thumb size times a scale.
    void paint (juce::Graphics& g, float widthPx, float heightPx) const;

private:
    void paintBody (juce::Graphics& g, juce::Rectangle<float> cap, float unit) const;
    void paintGrip (juce::Graphics& g, juce::Rectangle<float> cap, float unit) const;

    juce::Colour accent;
};
} // namespace Tovrin::artwork
