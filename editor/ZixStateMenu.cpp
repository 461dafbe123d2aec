/*
 * A four-row pop-up menu for one of two slots, labelled A and B by slot 0 and any other number.
 * Its rows copy the state to the other slot, copy it, paste it, or reset it. Each row runs its
 * action and then the menu's onDismiss; resized() stacks the rows from the top.
 */
#include "editor/ZixStateMenu.h"

#include "ui/toolkit/EmbeddedTypefaces.h"

namespace
{
constexpr float rowFontHeight = 18.0f;
constexpr float rowCornerSize = 12.0f;
constexpr int rowTextIndent = 16;

// Runs a row's action, then closes the menu. Both are copied first: the action may close the
// editor, and with it the row whose click handler holds them.
void runStateMenuAction (juce::Component::SafePointer<ZixStateMenu> weakMenu, std::function<void()> action)
{
    if (action)
        action();
    if (weakMenu != nullptr && weakMenu->onDismiss)
        weakMenu->onDismiss();
}
} // namespace

ZixStateMenu::ZixStateMenu (int slot)
    : copyToOtherRow (slot == 0 ? "Copy A to B" : "Copy B to A", makeMontserratMediumFont (rowFontHeight)),
      copyStateRow ("Copy state", makeMontserratMediumFont (rowFontHeight)),
      pasteStateRow ("Paste state", makeMontserratMediumFont (rowFontHeight)),
      resetRow ("Reset to default", makeMontserratMediumFont (rowFontHeight))
{
    setOpaque (false);
}

ZixStateMenu::~ZixStateMenu()
{
    // Clearing the handlers drops the copies of the actions they hold before the rows themselves
    // are destroyed.
    onDismiss = nullptr;
    for (auto* row : {&copyToOtherRow, &copyStateRow, &pasteStateRow, &resetRow})
        row->onClick = nullptr;
}

// The rows cover the whole menu.
void ZixStateMenu::paint (juce::Graphics&) {}

void ZixStateMenu::resized()
{
    const auto width = getWidth();
    auto top = 0;
    for (auto* row : {&copyToOtherRow, &copyStateRow, &pasteStateRow, &resetRow})
    {
        // Once the height runs out, the remaining rows get zero height.
        const auto height = juce::jmin (rowHeight, getHeight() - top);
        row->setBounds (0, top, width, height);
        top += height;
    }
}

void ZixStateMenu::setupButton (BarButton& row, std::function<void()> action, bool roundTopLeft,
                                bool roundTopRight, bool roundBottomLeft, bool roundBottomRight)
{
    addAndMakeVisible (row);

    row.innerOutline = false;
    row.forceLightText = true;
    row.textJustification = juce::Justification::centredLeft;
    row.textIndent = rowTextIndent;
    row.barStyle = true;
    row.cornerSize = rowCornerSize;
    row.roundTopLeft = roundTopLeft;
    row.roundTopRight = roundTopRight;
    row.roundBottomLeft = roundBottomLeft;
    row.roundBottomRight = roundBottomRight;
    row.repaint();

    // The SafePointer lets the action destroy the menu; onDismiss then runs only if the menu still
    // exists.
    row.onClick = [weakMenu = juce::Component::SafePointer<ZixStateMenu> (this), action = std::move (action)]
    { runStateMenuAction (weakMenu, action); };
}
