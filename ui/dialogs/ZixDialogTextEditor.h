#pragma once

#include "ui/toolkit/FocusKeepingTextEditor.h"

#include <functional>

namespace ZixDialog
{
// A dialog's text field: Return can be routed to the dialog instead of JUCE's listeners.
class ZixDialogTextEditor : public Tovrin::ui::FocusKeepingTextEditor
{
public:
    ZixDialogTextEditor();

    std::function<void()> onReturnKey;

    void returnPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZixDialogTextEditor)
};
} // namespace ZixDialog
