#pragma once

#include "ArtworkFonts.h"

namespace Tovrin::artwork
{
// The window's fixed art under every control: the top bar with the product name, the three
// panels, a seat and a scale under each knob, the two fader tracks and the meter housing.
class BackgroundPainter
{
public:
    explicit BackgroundPainter (const ArtworkFonts& fontsToUse) : fonts (fontsToUse) {}

    // A picture of the whole window at `scale` times the editor's size.
    juce::Image render (float scale) const;

private:
    void paintWindow (juce::Graphics& g) const;
    void paintTopBar (juce::Graphics& g) const;
    void paintLogo (juce::Graphics& g) const;
    void paintPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent,
                     const juce::String& title, float titleCentreX) const;
    void paintKnobSeat (juce::Graphics& g, juce::Rectangle<float> knob, juce::Colour accent) const;
    void paintFaderTrack (juce::Graphics& g, juce::Rectangle<float> fader, juce::Colour accent) const;
    void paintMeterHousing (juce::Graphics& g) const;
    void paintEmblem (juce::Graphics& g, juce::Point<float> centre) const;
    void paintLetterSpaced (juce::Graphics& g, const juce::String& text, juce::Font font,
                            juce::Rectangle<float> area, juce::Justification justification) const;

    static void addGrain (juce::Image& image);

    const ArtworkFonts& fonts;
};
} // namespace Tovrin::artwork
