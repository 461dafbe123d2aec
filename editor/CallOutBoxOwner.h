#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Owns a modal call-out box and its content inside a parent component. JUCE's own launcher
// closes its box within a moment whenever the process is not in the foreground, which a plug-in
// window often is not; this one stays open until it is dismissed or the user clicks outside it.
// JUCE deletes the owner, and with it box and content, when the box's modal state ends.
class CallOutBoxOwner : public juce::ModalComponentManager::Callback
{
public:
    // The box is placed for the area (in the parent's coordinates) once its look and arrow are
    // set, so that its size is the content's size under that look.
    static juce::CallOutBox& launch (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                     juce::Component& parent, juce::LookAndFeel* look, float arrowSize);

    void modalStateFinished (int) override {}

private:
    CallOutBoxOwner (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                     juce::Component& parent);

    std::unique_ptr<juce::Component> content;
    juce::CallOutBox box;

    JUCE_DECLARE_NON_COPYABLE (CallOutBoxOwner)
};
