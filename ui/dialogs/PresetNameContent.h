#pragma once

#include "ui/dialogs/TextInputContent.h"

namespace ZixDialog
{
// Asks for a preset's name on one line, with SAVE and CANCEL. The field takes any character
// that can be typed; the save flow makes a file name of it.
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& message,
                       const juce::String& initialText);

    void resized() override;

    static constexpr int contentWidth = 640;
    static constexpr int contentHeight = 224;
    static constexpr int fieldHeight = 32;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
};
} // namespace ZixDialog
