#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Turns a caption label into a value read-out while its fader is dragged: the value shows at
// once, holds after the drag ends, fades out and gives the caption back (or hides the label).
// Chains the fader's own drag and value callbacks and restores them when destroyed. Holds weak
// references, so the fader or the label may go first.
class ValueLabelFader : public juce::Timer
{
public:
    enum class Mode
    {
        hideWhenIdle,
        showIdleText
    };

    enum State
    {
        hidden,
        idleTextShown,
        valueFadingIn,
        valueShown,
        holding,
        valueFadingOut,
        idleTextFadingIn
    };

    ValueLabelFader (juce::Slider& slider, juce::Label& label, std::function<juce::String()> valueText,
                     Mode mode, const juce::String& idleText, double holdMilliseconds = 2500.0,
                     double fadeOutMilliseconds = 250.0);
    ~ValueLabelFader() override;

    void setLabelFontAndColour (const juce::Font& font, juce::Colour colour);
    void timerCallback() override;

    State getState() const noexcept { return (State)state; }
    bool isShowingValue() const noexcept { return showingValue; }

    // Millisecond clock of the fades; tests replace it to step time by hand.
    std::function<juce::uint32()> now = [] { return juce::Time::getMillisecondCounter(); };

    int holdMs = 2500;
    int fadeOutMs = 250;
    int fadeInMs = 50;

private:
    void onValueChange();
    void onDragStart();
    void onDragEnd();
    void setLabelAlpha (float alpha);
    juce::String currentValueText() const;
    juce::uint32 elapsedMs() const;

    juce::Component::SafePointer<juce::Slider> slider;
    juce::Component::SafePointer<juce::Label> label;
    std::function<juce::String()> valueText;
    Mode mode;
    juce::String idleText;
    juce::Colour labelColour = juce::Colours::white;
    juce::Font labelFont;
    std::function<void()> previousOnValueChange, previousOnDragStart, previousOnDragEnd;
    int state = hidden;
    juce::uint32 stateStartMs = 0;
    bool showingValue = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueLabelFader)
};
