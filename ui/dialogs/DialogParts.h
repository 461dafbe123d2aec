#pragma once

#include "ui/dialogs/ModalMessageLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BarButton;

// The pieces every dialog content shares: its buttons, the brand mark with the title beside it,
// and the message's font and colour.
namespace ZixDialog::DialogParts
{
inline const juce::String brandMark{"Tovrin  |"};
inline const juce::Colour headerTextColour{0xFFF2F0E9};

constexpr int buttonWidth = 128;
constexpr int buttonHeight = 32;
constexpr int buttonPitch = 148;
constexpr int buttonRowOffsetFromBottom = 54;
constexpr int headerSideMargin = 12;

// A dark rounded button with white text that blends towards pink under the mouse, added to owner.
void setUpDialogButton (juce::Component& owner, BarButton& button);

// The brand mark and the title, added to owner.
void setUpHeaderLabels (juce::Component& owner, juce::Label& headerLabel, juce::Label& titleLabel,
                        const juce::String& title);

// The mark gets its measured width, the title the rest of a row of height rowHeight.
void layoutHeaderRow (juce::Label& headerLabel, juce::Label& titleLabel, int contentWidth, int rowHeight);

// The message in white, centred, in the given font; laid out again for the new font.
void setUpMessageLabel (juce::Component& owner, Tovrin::ui::ModalMessageLabel& messageLabel,
                        const juce::String& message, const juce::Font& font);

juce::Font makeDialogFont();
} // namespace ZixDialog::DialogParts
