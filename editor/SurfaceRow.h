#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zixZavezuv::surfaceParts
{
// One interface size in the size menu ("75%", "150%" ...). The current size shows an accent
// bar and light text; hovering fades a fill in, rounded where the row meets the menu's ends.
class Row : public juce::Button, private juce::Timer
{
public:
    Row (int percent, bool isFirst, bool isLast, const juce::Font& font);
    ~Row() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    int getPercent() const noexcept { return percent; }
    float getHover() const noexcept { return hover; }

    bool isCurrent = false;
    const bool isFirst;
    const bool isLast;
    const juce::Font font;

private:
    void timerCallback() override;
    void fadeHoverTo (float target);

    const int percent;
    float hover = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
};
} // namespace zixZavezuv::surfaceParts
