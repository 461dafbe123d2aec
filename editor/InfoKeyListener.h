#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZorvathAudioProcessorEditor;

// Turns the editor's keyboard shortcuts (I, A, B, C, M, P, G, Shift + left/right) into editor
// commands. Keys typed into a text field, at an open dialog or into another instance's window are
// never shortcuts, and with shortcuts switched off every key is left to the host.
class InfoKeyListener : public juce::KeyListener
{
public:
    explicit InfoKeyListener (ZorvathAudioProcessorEditor& editorToDrive);
    ~InfoKeyListener() override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    juce::Component::SafePointer<ZorvathAudioProcessorEditor> editor;
};
