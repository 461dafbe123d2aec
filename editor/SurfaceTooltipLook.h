#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zixZavezuv::surfaceParts
{
// The wrapper's tooltips in the size menu's own look: a small dark card with light text in the
// wrapper's font, rather than JUCE's stock tip.
class TooltipLook : public juce::LookAndFeel_V4
{
public:
    explicit TooltipLook (const juce::Font& wrapperFont);

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> pointerPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    juce::Font font;
};
} // namespace zixZavezuv::surfaceParts
