#pragma once

#include "ui/toolkit/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The four rows of a slot's menu, stacked in a rounded column: copy to the other slot, copy
// state, paste state, reset to default. A row click runs its action and then onDismiss.
class ZixStateMenu : public juce::Component
{
public:
    static constexpr int menuWidth = 160;
    static constexpr int menuHeight = 128;
    static constexpr int rowHeight = 32;

    // slot 0 is A, 1 is B: it names the first row.
    explicit ZixStateMenu (int slot);
    ~ZixStateMenu() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void setupButton (BarButton& row, std::function<void()> action, bool roundTopLeft, bool roundTopRight,
                      bool roundBottomLeft, bool roundBottomRight);

    std::function<void()> onDismiss;
    BarButton copyToOtherRow, copyStateRow, pasteStateRow, resetRow;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZixStateMenu)
};
