#include "editor/InfoKeyListener.h"

#include "editor/EditorCommandId.h"
#include "editor/ZorvathAudioProcessorEditor.h"

InfoKeyListener::InfoKeyListener (ZorvathAudioProcessorEditor& editorToDrive) : editor (&editorToDrive) {}

InfoKeyListener::~InfoKeyListener() = default;

static bool focusIsInTextField()
{
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;
    return false;
}

bool InfoKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (editor == nullptr || focusIsInTextField())
        return false;
    if ((editor->processor.uiShortcutsEnabled.load() & 1) == 0)
        return false;

    // Clearing bit 0x20 matches the upper- and lower-case letter alike.
    const auto letter = (juce::juce_wchar) (key.getTextCharacter() & ~0x20);
    int command = 0;
    switch (letter)
    {
        case 'I':
            command = toggleSettingsPanelCommandId;
            break;
        case 'A':
            command = switchStateSlotCommandId;
            break;
        case 'B':
            command = toggleBypassCommandId;
            break;
        case 'C':
            command = copyActiveSlotCommandId;
            break;
        case 'M':
            command = cycleClipModeCommandId;
            break;
        case 'P':
            command = togglePresetBrowserCommandId;
            break;
        case 'G':
            command = toggleDeveloperPanelCommandId;
            break;
        default:
            break;
    }

    if (command == 0 && key.getModifiers().isShiftDown())
    {
        if (key.getKeyCode() == juce::KeyPress::rightKey)
            command = nextPresetCommandId;
        else if (key.getKeyCode() == juce::KeyPress::leftKey)
            command = previousPresetCommandId;
    }

    if (command == 0)
        return false;

    editor->handleCommandMessage (command);
    return true;
}
