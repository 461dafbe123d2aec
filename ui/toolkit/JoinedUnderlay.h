#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace zixZavezuv
{
// Closes the seam between pairs of buttons that touch side by side (the preset bar, A and B) by
// painting a 2-pixel strip across each join. Lies behind the buttons, in the same parent.
class JoinedUnderlay : public juce::Component
{
public:
    struct Pair
    {
        juce::Component* first = nullptr;
        juce::Component* second = nullptr;
    };

    std::array<Pair, 3> pairs;
    juce::Colour fillColour{0xFF383838};

    void paint (juce::Graphics& g) override;

    // The strip for one pair, empty when the two do not touch with equal tops and heights.
    static juce::Rectangle<int> seamFor (const Pair& pair);
};
} // namespace zixZavezuv
