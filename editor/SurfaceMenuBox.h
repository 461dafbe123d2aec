#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zixZavezuv
{
class Surface;
}

namespace zixZavezuv::surfaceParts
{
// The call-out box that shows the size menu. It is made modal by its Surface, which owns it;
// Escape and clicks outside ask the Surface to fade the menu out rather than hiding the box
// at once.
class MenuBox : public juce::CallOutBox
{
public:
    MenuBox (Surface& owner, juce::Component& menu, juce::Rectangle<int> pointTo, juce::Component* parent);
    ~MenuBox() override;

    bool keyPressed (const juce::KeyPress&) override;
    void inputAttemptWhenModal() override;

private:
    Surface& surface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBox)
};
} // namespace zixZavezuv::surfaceParts
