#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace ZixDialog
{
// A call-out box inside a parent component that owns its content, is modal (a click outside
// or Escape closes it) and is deleted with its content once it closes. JUCE's own
// launchAsynchronously closes the box at once whenever the process is not in the foreground,
// which is the normal case inside a host and under a virtual display.
class ModalCallOutBox : public juce::ModalComponentManager::Callback
{
public:
    // prepare runs before the box turns modal (look-and-feel, arrow, listeners).
    static juce::CallOutBox& launch (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                     juce::Component* parent,
                                     const std::function<void (juce::CallOutBox&)>& prepare);

    void modalStateFinished (int) override {}

private:
    ModalCallOutBox (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                     juce::Component* parent);

    // Ignores the keys typed into another window (see Tovrin::ui::isTypedIntoWindowOf): Escape
    // there must not close it.
    class Box : public juce::CallOutBox
    {
    public:
        using juce::CallOutBox::CallOutBox;
        bool keyPressed (const juce::KeyPress& key) override;
    };

    std::unique_ptr<juce::Component> content;
    Box callout;

    JUCE_DECLARE_NON_COPYABLE (ModalCallOutBox)
};
} // namespace ZixDialog
