/*
 * Shared construction and layout steps for dialog contents: the common font, the rounded button
 * style, the brand-mark and title labels, the header row, and the message label. A content calls
 * the setUp functions from its constructor and layoutHeaderRow from resized. The mark's width is
 * measured with the same bold 16-point font that setUpHeaderLabels gives it, so the two must stay
 * in step.
 */
#include "ui/dialogs/DialogParts.h"

#include "ui/toolkit/BarButton.h"
#include "ui/toolkit/EmbeddedTypefaces.h"

namespace ZixDialog::DialogParts
{
juce::Font makeDialogFont()
{
    return makeMontserratMediumFont (16.0f);
}

void setUpDialogButton (juce::Component& owner, BarButton& button)
{
    // The button is added and shown before it is styled; every corner gets the 12-pixel rounding.
    owner.addAndMakeVisible (button);
    button.innerOutline = false;
    button.forceLightText = true;
    button.accentStyle = true;
    button.hoverTint = true;
    button.cornerSize = 12.0f;
    button.roundTopLeft = button.roundTopRight = button.roundBottomLeft = button.roundBottomRight = true;
    // The repaint makes the button draw with the style just set.
    button.repaint();
}

void setUpHeaderLabels (juce::Component& owner, juce::Label& headerLabel, juce::Label& titleLabel,
                        const juce::String& title)
{
    owner.addAndMakeVisible (headerLabel);
    owner.addAndMakeVisible (titleLabel);
    headerLabel.setText (brandMark, juce::dontSendNotification);
    headerLabel.setFont (makeMontserratBoldFont (16.0f));
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (makeDialogFont());
    // Both labels share the header colour and the left, vertically centred alignment.
    for (auto* label : {&headerLabel, &titleLabel})
    {
        label->setColour (juce::Label::textColourId, headerTextColour);
        label->setJustificationType (juce::Justification::centredLeft);
    }
}

void layoutHeaderRow (juce::Label& headerLabel, juce::Label& titleLabel, int contentWidth, int rowHeight)
{
    // The labels sit 6 pixels from the top and bottom, so a 40-pixel row gives them 28 pixels.
    const auto labelHeight = juce::jmax (0, rowHeight - 12);
    const auto innerWidth = juce::jmax (0, contentWidth - 2 * headerSideMargin);
    // The width is capped at the inner width, so the title's width, innerWidth - headerWidth,
    // never goes negative; with width 480 the inner width is 456.
    const auto headerWidth =
        juce::jmin (innerWidth, getTextWidth (brandMark, makeMontserratBoldFont (16.0f)) + 10);
    headerLabel.setBounds (headerSideMargin, 6, headerWidth, labelHeight);
    // The title starts right where the mark ends and takes the rest of the row.
    titleLabel.setBounds (headerSideMargin + headerWidth, 6, innerWidth - headerWidth, labelHeight);
}

void setUpMessageLabel (juce::Component& owner, Tovrin::ui::ModalMessageLabel& messageLabel,
                        const juce::String& message, const juce::Font& font)
{
    owner.addAndMakeVisible (messageLabel);
    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (font);
    messageLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    messageLabel.setJustificationType (juce::Justification::centred);
    // A new font alone does not lay the message out again.
    messageLabel.resized();
    messageLabel.repaint();
}
} // namespace ZixDialog::DialogParts
