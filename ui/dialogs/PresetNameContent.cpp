/*
 * Sets up and lays out the one-line preset-name dialog. The base constructor builds the field with
 * Return confirming and the paste button hidden. This constructor resizes the dialog to 640 by
 * 224, sets the message font and renames the buttons. resized then centres the message and field
 * in the space below the header.
 */
#include "ui/dialogs/PresetNameContent.h"

#include "ui/dialogs/DialogParts.h"
#include "ui/toolkit/EmbeddedTypefaces.h"

namespace ZixDialog
{
PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& message,
                                      const juce::String& initialText)
    : TextInputContent (title, message, initialText, true)
{
    setSize (contentWidth, contentHeight);
    messageLabel.setFont (makeMontserratMediumFont (15.0f));
    messageLabel.resized();
    messageLabel.repaint();
    confirmButton.setButtonText ("SAVE");
    cancelButton.setButtonText ("CANCEL");
    // Runs the layout again because resized measures the message, and its height depends on the
    // font set above, after setSize.
    resized();
}

void PresetNameContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto rowHeight = juce::jmin (h, headerRowHeight);
    DialogParts::layoutHeaderRow (headerLabel, titleLabel, w, rowHeight);

    const auto measured = Tovrin::ui::measureMessageHeight (messageLabel, w - 24);
    // A message under 24 px gets a 36 px block; otherwise the height is capped at 36 and 12 px
    // added, so 30 gives 42 and 50 gives 48.
    const auto block = measured < 24 ? 36 : juce::jmin (measured, 36) + 12;
    // Message, field and buttons centred together in the space below the header.
    const auto offset = juce::jmax (0, (h - rowHeight - block - 94) / 2);

    // With the 224 px height and a 36 px block, offset is (224 - 48 - 36 - 94) / 2 = 23, so the
    // message starts at 77 and the field at 48 + 23 + 36 + 8 = 115.
    messageLabel.setBounds (12, rowHeight + offset + 6, juce::jmax (0, w - 24), juce::jmax (0, block - 12));
    inputEditor.setBounds (24, rowHeight + offset + block + 8, juce::jmax (0, w - 48), fieldHeight);
    layOutButtons();
}
} // namespace ZixDialog
