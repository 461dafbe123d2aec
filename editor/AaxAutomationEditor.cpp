/*
 * Under the AAX wrapper only, gives the editor a shield covering it and answers the wrapper's
 * parameter question from that shield's latest pick; elsewhere every answer is -1.
 */
#include "editor/AaxAutomationEditor.h"

#include "editor/AaxGestureShield.h"

namespace zixAaxAutomation
{
Editor::Editor (juce::AudioProcessor& processorToEdit) : juce::AudioProcessorEditor (processorToEdit)
{
    if (processorToEdit.wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return;

    gestureShield = std::make_unique<GestureShield> (*this);
    addAndMakeVisible (*gestureShield);
    // The editor may still be zero-sized here; the shield's resize listener keeps it matching the
    // editor afterwards.
    gestureShield->setBounds (0, 0, getWidth(), getHeight());
}

Editor::~Editor()
{
    // The shield stops listening to this editor as it goes.
    gestureShield.reset();
}

int Editor::getControlParameterIndex (juce::Component& component)
{
    if (gestureShield != nullptr && &component == gestureShield.get())
        return gestureShield->getLastParameterIndex();
    return -1;
}
} // namespace zixAaxAutomation
