#pragma once

#include "ui/dialogs/ModalMessageLabel.h"
#include "ui/dialogs/ZixDialogTextEditor.h"
#include "ui/dialogs/ZixModalContent.h"
#include "ui/toolkit/BarButton.h"

#include <functional>

namespace ZixDialog
{
// Asks for a line of text (Return confirms) or a block of text (Return starts a new line,
// Ctrl+Return confirms). Whoever builds it labels the buttons; the paste button shows only in
// the multi-line form and gets its action from whoever shows it.
class TextInputContent : public ZixModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& message, const juce::String& initialText,
                      bool returnAloneConfirms);
    ~TextInputContent() override;

    void resized() override;
    bool returnKeyConfirms() override;

    std::function<void()> onSubmit;
    juce::Label headerLabel;
    juce::Label titleLabel;
    Tovrin::ui::ModalMessageLabel messageLabel;
    ZixDialogTextEditor inputEditor;
    BarButton pasteButton;
    BarButton confirmButton;
    BarButton cancelButton;
    const bool returnAloneConfirms;

    static constexpr int defaultWidth = 640;
    static constexpr int defaultHeight = 384;
    static constexpr int headerRowHeight = 48;

protected:
    // Confirm and cancel centred at the bottom, with the paste button before them when shown.
    void layOutButtons();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};
} // namespace ZixDialog
