#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The small box in the settings panel that shows and edits the phase-alignment delay, 0 to 6 ms
// in 0.01 ms steps. It holds no parameter: the owner's four callbacks read and write the value
// and open and close the host's change gesture. A vertical drag or the wheel changes the value,
// a double-click or Alt-click resets it to 0, and a 16 ms timer fades the hover highlight,
// closes wheel gestures after a pause and follows automation. The timer runs only while it has
// one of those to do: the owner calls sourceChanged() when the value may have moved.
class MsDelayForPhaseControl : public juce::Component, public juce::Timer
{
public:
    // The JUCE millisecond counter; replaceable so that fades and pauses can be tested.
    using Clock = std::function<juce::uint32()>;

    static constexpr float maximumMs = 6.0f;
    static constexpr int tickMs = 16;
    static constexpr int hoverFadeMs = 250;
    static constexpr int pollIntervalMs = 32;

    MsDelayForPhaseControl();
    ~MsDelayForPhaseControl() override;

    // 0 for negative or non-finite values, else the value up to 6 ms in 0.01 ms steps.
    static float quantise (float ms);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // Reads the value from getDelayMs and shows it.
    void refreshFromSource();

    // The value behind getDelayMs may have changed (automation, a preset). A hidden control
    // takes it at once; a shown one at its next poll, as the timer would have found it.
    void sourceChanged();

    // The text shown, for example "1.25ms".
    juce::String getDisplayText() const;

    float getShownMs() const noexcept { return currentMs; }
    float getHoverLevel() const noexcept { return hoverLevel; }
    bool isDragging() const noexcept { return dragging; }
    bool isWheelGestureOpen() const noexcept { return wheelActive; }

    void setClock (Clock newClock) { clock = std::move (newClock); }

    std::function<float()> getDelayMs;
    std::function<void (float)> setDelayMs;
    std::function<void()> beginGesture;
    std::function<void()> endGesture;

private:
    void tick (juce::uint32 now);
    void startHoverFade (float target);
    void resetToZero();
    void applyValue (float ms);
    void closeWheelGesture();
    void keepTicking();
    bool hasWorkForTimer() const noexcept;

    float currentMs = 0.0f;
    bool dragging = false;
    float hoverLevel = 0.0f, hoverFrom = 0.0f, hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    bool hoverAnimating = false;
    float dragStartValue = 0.0f;
    int dragStartY = 0;
    int dragExtent = 750;
    bool wheelActive = false;
    juce::uint32 lastWheelMs = 0;
    int wheelExtent = 750;
    int wheelIdleMs = 250;
    int dragPixels = 750;
    int fineDragPixels = 6000;
    juce::uint32 lastPollMs = 0;
    bool pollPending = true; // the first tick shows the source's value
    Clock clock{[] { return juce::Time::getMillisecondCounter(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsDelayForPhaseControl)
};
