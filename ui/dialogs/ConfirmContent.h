#pragma once

#include "ui/dialogs/ModalMessageLabel.h"
#include "ui/dialogs/ZixModalContent.h"
#include "ui/toolkit/BarButton.h"

namespace ZixDialog
{
// A question with a confirm button (result 1) and an optional cancel button (result 0). It is
// 480 pixels wide and as tall as its message needs, between 180 and 360; a longer message
// scrolls.
class ConfirmContent : public ZixModalContent
{
public:
    ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                    const juce::String& cancelText);

    void resized() override;

    juce::Label headerLabel;
    juce::Label titleLabel;
    Tovrin::ui::ModalMessageLabel messageLabel;
    BarButton confirmButton;
    BarButton cancelButton;

    static constexpr int contentWidth = 480;
    static constexpr int minimumHeight = 180;
    static constexpr int maximumHeight = 360;
    static constexpr int messageWidth = contentWidth - 28;
    static constexpr int messageLeft = 14;
    static constexpr int headerRowHeight = 40;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};
} // namespace ZixDialog
