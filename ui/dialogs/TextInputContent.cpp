/*
 * Builds the shared text-input dialog. The constructor styles the field through setUpField and
 * sets up the three buttons. When Return confirms, it hides the paste button and routes Return to
 * onSubmit. resized stacks the header, message block, field and button row from the top.
 * layOutButtons centres whichever buttons are visible, and derived dialogs call it after their own
 * layout.
 */
#include "ui/dialogs/TextInputContent.h"

#include "ui/dialogs/DialogParts.h"

namespace ZixDialog
{
namespace
{
const juce::Colour fieldBackground = juce::Colour::fromString ("FF2d2d2d");
const juce::Colour selectionColour{0x42D368AC};
const juce::Colour caretColour{0xFFD368AC};
const juce::Colour fieldScrollTrack{0xFF383838};
// Keeps a long line clear of the rounded corners when it scrolls sideways.
const juce::BorderSize<int> fieldBorder{1, 12, 1, 12};

// In the single-line form Return does not insert a newline and reaches the editor's returnPressed
// instead; lines always wrap in the multi-line form.
void setUpField (ZixDialogTextEditor& field, const juce::String& initialText, bool multiLine)
{
    field.setMultiLine (multiLine, true);
    field.setReturnKeyStartsNewLine (multiLine);
    field.setFont (DialogParts::makeDialogFont());
    // The initial text is set without sending a change notification.
    field.setText (initialText, false);

    field.setColour (juce::TextEditor::backgroundColourId, fieldBackground);
    field.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    field.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::highlightColourId, selectionColour);
    field.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    field.setColour (juce::CaretComponent::caretColourId, caretColour);
    field.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8)0x80));
    field.setColour (juce::ScrollBar::trackColourId, fieldScrollTrack);

    field.setJustification (juce::Justification::centred);
    field.setBorder (fieldBorder);
    field.setPopupMenuEnabled (true);
}

// Under 28 px gives a 40 px block, 28 to 67 adds 12 (40 gives 52), and anything taller is capped
// at 80; the message label gets the block less 12.
int messageBlockHeight (int measured)
{
    if (measured < 28)
        return 40;
    if (measured < 68)
        return measured + 12;
    return 80;
}
} // namespace

TextInputContent::TextInputContent (const juce::String& title, const juce::String& message,
                                    const juce::String& initialText, bool returnConfirms)
    : pasteButton ({}, DialogParts::makeDialogFont()), confirmButton ({}, DialogParts::makeDialogFont()),
      cancelButton ({}, DialogParts::makeDialogFont()), returnAloneConfirms (returnConfirms)
{
    DialogParts::setUpHeaderLabels (*this, headerLabel, titleLabel, title);
    DialogParts::setUpMessageLabel (*this, messageLabel, message, DialogParts::makeDialogFont());

    addAndMakeVisible (inputEditor);
    // The field is multi-line exactly when Return alone does not confirm.
    setUpField (inputEditor, initialText, !returnAloneConfirms);

    for (auto* button : {&pasteButton, &confirmButton, &cancelButton})
        DialogParts::setUpDialogButton (*this, *button);
    if (returnAloneConfirms)
    {
        pasteButton.setVisible (false);
        // Read at the moment Return is pressed: the dialog wires onSubmit after construction.
        inputEditor.onReturnKey = [this]
        {
            if (onSubmit)
                onSubmit();
        };
    }

    setSize (defaultWidth, defaultHeight);
}

TextInputContent::~TextInputContent() = default;

bool TextInputContent::returnKeyConfirms()
{
    return returnAloneConfirms;
}

void TextInputContent::layOutButtons()
{
    using namespace DialogParts;
    const auto w = getWidth();
    const auto y = getHeight() - buttonRowOffsetFromBottom;
    // Three buttons span two pitches plus one width, two buttons span one pitch plus one width;
    // half the width left over becomes the left margin.
    auto x = pasteButton.isVisible() ? (w - 2 * buttonPitch - buttonWidth) / 2
                                     : (w - buttonPitch - buttonWidth) / 2;
    if (pasteButton.isVisible())
    {
        pasteButton.setBounds (x, y, buttonWidth, buttonHeight);
        x += buttonPitch;
    }
    confirmButton.setBounds (x, y, buttonWidth, buttonHeight);
    cancelButton.setBounds (x + buttonPitch, y, buttonWidth, buttonHeight);
}

void TextInputContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto rowHeight = juce::jmin (h, headerRowHeight);
    DialogParts::layoutHeaderRow (headerLabel, titleLabel, w, rowHeight);

    // The block never extends past the space below the header, even when the dialog is shorter
    // than the measured message.
    const auto block = juce::jmin (
        h - rowHeight, messageBlockHeight (Tovrin::ui::measureMessageHeight (messageLabel, w - 24)));
    messageLabel.setBounds (12, rowHeight + 6, juce::jmax (0, w - 24), juce::jmax (0, block - 12));

    const auto rest = h - rowHeight - block;
    // With the default 384 px height and a 40 px block, rest is 296, so the field starts at 94 and
    // is 296 - 72 - 12 = 212 px tall.
    inputEditor.setBounds (24, rowHeight + block + 6, juce::jmax (0, w - 48),
                           juce::jmax (0, juce::jmax (0, rest - 72) - 12));
    layOutButtons();
}
} // namespace ZixDialog
