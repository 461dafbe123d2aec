#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tovrin::ui
{
// A dialog's message: centred, broken between characters where a word is too long for a line,
// and scrolled with a thin scroll bar (and the wheel) when it is taller than the label. The
// text is laid out once per resize, never while painting.
class ModalMessageLabel : public juce::Label, private juce::ScrollBar::Listener
{
public:
    ModalMessageLabel();
    ~ModalMessageLabel() override;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;

    // Width kept free at the right for the scroll bar, also when it is hidden.
    static constexpr int reservedRightStrip = 14;
    static constexpr int scrollBarWidth = 10;
    static constexpr int scrollStepPixels = 20;
    static constexpr double wheelPixelsPerUnit = 140.0;
    static constexpr double smoothWheelPixelsPerUnit = 512.0;

    const juce::ScrollBar& getScrollBar() const noexcept { return messageScrollBar; }
    juce::ScrollBar& getScrollBar() noexcept { return messageScrollBar; }

private:
    void textWasChanged() override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    juce::TextLayout textLayout;
    juce::ScrollBar messageScrollBar{true};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalMessageLabel)
};

// The label's text laid out in its font and text colour, centred, for a label of the given width
// (the right strip excluded), with words too long for a line broken between characters.
juce::TextLayout layoutMessage (const juce::Label& label, int labelWidth);

// The height the label's text needs at the given label width, plus a little air.
int measureMessageHeight (const juce::Label& label, int width);
} // namespace Tovrin::ui
