#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Tovrin::artwork
{
struct KnobStyle
{
    juce::Colour skirt; // the gripped ring around the cap
    juce::Colour cap;   // the face the knob's read-out is drawn on
    juce::Colour pointer;
    juce::Colour pointerGlow; // transparent for none
    int ridges = 0;           // grip ridges around the skirt
};

// A round knob seen from above with its pointer straight up. The editor turns the picture about
// its centre, so every shade is radially symmetric (light that turned with the knob would look
// wrong) and nothing is drawn outside the inscribed circle.
class KnobPainter
{
public:
    explicit KnobPainter (KnobStyle styleToUse) : style (styleToUse) {}

    void paint (juce::Graphics& g, float sizePx) const;

private:
    void paintSkirt (juce::Graphics& g, juce::Point<float> centre, float radius) const;
    void paintRidges (juce::Graphics& g, juce::Point<float> centre, float radius) const;
    void paintCap (juce::Graphics& g, juce::Point<float> centre, float radius) const;
    void paintPointer (juce::Graphics& g, juce::Point<float> centre, float radius) const;

    KnobStyle style;
};
} // namespace Tovrin::artwork
