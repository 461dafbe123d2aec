/*
 * Adds a second answer button to the confirm dialog. After the base layout runs, it places first,
 * second and cancel as one centred three-button row.
 */
#include "ui/dialogs/ThreeChoiceContent.h"

#include "ui/dialogs/DialogParts.h"

namespace ZixDialog
{
ThreeChoiceContent::ThreeChoiceContent (const juce::String& title, const juce::String& message,
                                        const juce::String& firstText, const juce::String& secondText,
                                        const juce::String& cancelText)
    : ConfirmContent (title, message, firstText, cancelText),
      secondButton (secondText, DialogParts::makeDialogFont())
{
    DialogParts::setUpDialogButton (*this, secondButton);
    // Lays out again now that the second button exists; the base constructor's layout only knew
    // two buttons.
    resized();
}

void ThreeChoiceContent::resized()
{
    using namespace DialogParts;
    // The base lays out header and message first; the three button positions below then replace
    // whatever it gave the buttons.
    ConfirmContent::resized();

    // The cancel place stays reserved when there is no cancel button.
    const auto x0 = (getWidth() - 2 * buttonPitch - buttonWidth) / 2;
    const auto y = getHeight() - buttonRowOffsetFromBottom;
    confirmButton.setBounds (x0, y, buttonWidth, buttonHeight);
    secondButton.setBounds (x0 + buttonPitch, y, buttonWidth, buttonHeight);
    cancelButton.setBounds (x0 + 2 * buttonPitch, y, buttonWidth, buttonHeight);
}
} // namespace ZixDialog
