#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tovrin::ui
{
// A text field that keeps the keyboard focus through a plug-in window's focus round trip.
//
// When a window gets the system's focus back, JUCE hands the component focus to whatever held it
// when the window last lost the system's focus, and does not tell the component that holds it
// now. Hosts and window managers take the system's focus from an embedded plug-in window on every
// click (their own window takes it, then JUCE's takes it back), so a field that the user has just
// clicked into, or that a knob or dialog has just opened focused, would silently hand the focus,
// and with it every key typed, back to the component that held it before the click.
//
// The field remembers that it holds the focus until JUCE tells it otherwise. When it finds
// another component of its window holding the focus without having been told, it takes the focus
// back, with the caret and selection it had.
class FocusKeepingTextEditor : public juce::TextEditor, private juce::FocusChangeListener
{
public:
    FocusKeepingTextEditor();
    ~FocusKeepingTextEditor() override;

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    bool holdsFocus = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusKeepingTextEditor)
};
} // namespace Tovrin::ui
