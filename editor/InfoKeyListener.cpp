#include "editor/InfoKeyListener.h"

#include "editor/EditorCommandId.h"
#include "editor/ZorvathAudioProcessorEditor.h"
#include "ui/toolkit/KeyboardFocus.h"

InfoKeyListener::InfoKeyListener (ZorvathAudioProcessorEditor& editorToDrive) : editor (&editorToDrive) {}

InfoKeyListener::~InfoKeyListener() = default;

static bool focusIsInTextField()
{
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;
    return false;
}

// The letter a key stands for, upper case. X11 delivers Control plus a letter as a
// control character (Control+C is 0x03) with the letter in the key code. Control is the Command
// key there, and Command+C copies just like C, so a Control-held control character counts as its
// letter: Control+C copies, Control+A switches the slot and so on. Tab, Return and Backspace are
// control characters too, but arrive without Control and stay what they are.
static juce::juce_wchar shortcutLetter (const juce::KeyPress& key)
{
    auto character = key.getTextCharacter();
#if !(JUCE_MAC || JUCE_IOS)
    if (character < 0x20 && key.getModifiers().isCtrlDown())
        character = (juce::juce_wchar)key.getKeyCode();
#endif
    // Clearing bit 0x20 matches the upper- and lower-case letter alike.
    return (juce::juce_wchar) (character & ~0x20);
}

bool InfoKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (editor == nullptr || editor->beingDestroyed.load() || focusIsInTextField())
        return false;

    // A key reaches this listener through an open call-out of this editor while that call-out is
    // modal, wherever it was typed: only the keys typed into this window are this instance's.
    if (!Tovrin::ui::isTypedIntoWindowOf (*editor))
        return false;

    // A dialog asks its question alone: a letter typed at it must not bypass the sound or
    // switch the slot behind it. The key is left to the host, as with shortcuts off.
    if (editor->hasOpenDialog())
        return false;

    if ((editor->processor.uiShortcutsEnabled.load() & 1) == 0)
        return false;

    const auto letter = shortcutLetter (key);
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
