/*
 * Hands Return to onReturnKey when set, otherwise to the base editor's handling.
 */
#include "ui/dialogs/ZixDialogTextEditor.h"

namespace ZixDialog
{
ZixDialogTextEditor::ZixDialogTextEditor() = default;

void ZixDialogTextEditor::returnPressed()
{
    if (onReturnKey)
        onReturnKey();
    else
        Tovrin::ui::FocusKeepingTextEditor::returnPressed();
}
} // namespace ZixDialog
