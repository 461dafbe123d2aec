#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zixZavezuv::surfaceParts
{
// The size menu paints its own panel; the call-out box around it shows nothing, neither frame
// nor arrow area.
class MenuLook : public juce::LookAndFeel_V4
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                   juce::Image&) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;
};
} // namespace zixZavezuv::surfaceParts
