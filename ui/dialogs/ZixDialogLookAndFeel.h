#pragma once

#include "ui/toolkit/ZixGlobalLNF.h"

// The dialogs' look: rounded text fields with a white outline while they have the focus, and no
// window chrome. Typefaces resolve to the embedded ones through the global look-and-feel.
class ZixDialogLookAndFeel : public ZixGlobalLNF
{
public:
    ZixDialogLookAndFeel();

    void fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                   juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int,
                                     const juce::Image*, bool) override;

    static constexpr float textFieldCornerSize = 12.0f;
};
