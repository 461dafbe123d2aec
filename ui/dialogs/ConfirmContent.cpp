/*
 * Builds the confirm dialog's content. The constructor sets up the header, message and buttons
 * through DialogParts, hides the cancel button when no cancel text is given, and sizes itself from
 * the message's height measured at messageWidth. resized places the header row at the top, the
 * message beneath it, and one or two buttons centred above the bottom edge, depending on the
 * cancel button's visibility.
 */
#include "ui/dialogs/ConfirmContent.h"

#include "ui/dialogs/DialogParts.h"

namespace ZixDialog
{
namespace
{
juce::String orDefault (const juce::String& text, const char* fallback)
{
    // An empty text gives the fallback, so the confirm button is never blank.
    return text.isNotEmpty() ? text : juce::String (fallback);
}

// The message gets what it measures, at least 68 and at most 248 pixels.
int heightForMessage (int messageHeight)
{
    // The branches meet without a jump: 68 + 112 is the minimum 180, and 248 + 112 is the maximum
    // 360. A message measuring 100 gives 212.
    if (messageHeight < 68)
        return ConfirmContent::minimumHeight;
    if (messageHeight < 248)
        return messageHeight + 112;
    return ConfirmContent::maximumHeight;
}
} // namespace

ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message,
                                const juce::String& confirmText, const juce::String& cancelText)
    : confirmButton (orDefault (confirmText, "OK"), DialogParts::makeDialogFont()),
      cancelButton (orDefault (cancelText, "CANCEL"), DialogParts::makeDialogFont())
{
    DialogParts::setUpHeaderLabels (*this, headerLabel, titleLabel, title);
    DialogParts::setUpMessageLabel (*this, messageLabel, message, DialogParts::makeDialogFont());
    DialogParts::setUpDialogButton (*this, confirmButton);
    DialogParts::setUpDialogButton (*this, cancelButton);

    // resized reads this visibility to choose between the one-button and the two-button layout.
    if (cancelText.isEmpty())
        cancelButton.setVisible (false);

    setSize (contentWidth, heightForMessage (Tovrin::ui::measureMessageHeight (messageLabel, messageWidth)));
}

void ConfirmContent::resized()
{
    using namespace DialogParts;
    const auto w = getWidth(), h = getHeight();
    const auto rowHeight = juce::jmin (h, headerRowHeight);
    layoutHeaderRow (headerLabel, titleLabel, w, rowHeight);

    // The message block leaves 100 pixels below for the buttons. At height 180 it is min(140, 80)
    // = 80, giving a 68-pixel label; at 360 it gives 248, matching the limits of heightForMessage.
    const auto block = juce::jmin (h - rowHeight, juce::jmax (0, h - 100));
    messageLabel.setBounds (messageLeft, rowHeight + 6, juce::jmax (0, w - 2 * messageLeft),
                            juce::jmax (0, block - 12));

    // Both layouts use the same row, 54 pixels above the bottom.
    const auto y = h - buttonRowOffsetFromBottom;
    if (cancelButton.isVisible())
    {
        // The pair spans 148 + 128 = 276 pixels; at width 480 the confirm button sits at 102 and
        // the cancel button at 250.
        const auto x0 = (w - buttonPitch - buttonWidth) / 2;
        confirmButton.setBounds (x0, y, buttonWidth, buttonHeight);
        cancelButton.setBounds (x0 + buttonPitch, y, buttonWidth, buttonHeight);
    }
    else
    {
        // A lone confirm button at width 480 is placed at (480 - 128) / 2 = 176.
        confirmButton.setBounds ((w - buttonWidth) / 2, y, buttonWidth, buttonHeight);
    }
}
} // namespace ZixDialog
