#include "ui/dialogs/ZixDialogTextEditor.h"

namespace ZixDialog
{
ZixDialogTextEditor::ZixDialogTextEditor() : juce::TextEditor (juce::String()) {}

void ZixDialogTextEditor::returnPressed()
{
    if (onReturnKey)
        onReturnKey();
    else
        juce::TextEditor::returnPressed();
}
} // namespace ZixDialog
