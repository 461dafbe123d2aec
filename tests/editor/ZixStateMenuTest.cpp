#include "editor/ZixStateMenu.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Rows are 32 pixels high from the top; a shorter menu cuts the last rows down to what is left.
TEST (ZixStateMenu, RowsStackFromTheTopAndShareWhatHeightThereIs)
{
    struct Case
    {
        int height;
        std::array<int, 4> rowHeights;
    };
    const Case cases[] = {
        {128, {32, 32, 32, 32}}, {150, {32, 32, 32, 32}}, {100, {32, 32, 32, 4}},
        {40, {32, 8, 0, 0}},     {0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        ZixStateMenu menu (0);
        menu.setSize (160, c.height);
        const std::array<BarButton*, 4> rows{&menu.copyToOtherRow, &menu.copyStateRow, &menu.pasteStateRow,
                                             &menu.resetRow};
        int top = 0;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ (rows[i]->getBounds(), juce::Rectangle<int> (0, top, 160, c.rowHeights[i]));
            top += c.rowHeights[i];
        }
    }
}

// A row runs its action and then closes the menu, also when the action has no effect.
TEST (ZixStateMenu, RowClickRunsItsActionThenDismisses)
{
    ZixStateMenu menu (1);
    std::vector<juce::String> calls;
    menu.onDismiss = [&] { calls.push_back ("dismiss"); };
    menu.setupButton (
        menu.copyStateRow, [&] { calls.push_back ("action"); }, false, false, false, false);
    menu.setupButton (menu.resetRow, nullptr, false, false, true, true);

    menu.copyStateRow.onClick();
    menu.resetRow.onClick();
    EXPECT_EQ (calls, (std::vector<juce::String>{"action", "dismiss", "dismiss"}));
    EXPECT_EQ (menu.copyToOtherRow.getButtonText(), "Copy B to A");
}
} // namespace
