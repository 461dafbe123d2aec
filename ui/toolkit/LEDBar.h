#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class ZorvathAudioProcessor;

// The output level meter: two columns (left, right) of nine round LEDs, LED 0 at the bottom.
// Each tick it reads the processor's peak levels, holds them with a fixed decay, turns them into
// a target brightness per LED (a soft knee between neighbouring thresholds) and eases every LED
// towards its target. It repaints only when an LED moved visibly, so a steady or silent signal
// costs no painting. The owner starts the timer (16 ms). Once every LED is dark and the held
// levels have reached silence, a tick can change nothing until a signal arrives: the meter then
// stops its timer and the processor's next block with a signal wakes it.
class LEDBar : public juce::Component, public juce::Timer, private juce::ChangeListener
{
public:
    static constexpr int numLeds = 9;
    static constexpr int tickMs = 16;
    using Column = std::array<float, numLeds>;

    explicit LEDBar (ZorvathAudioProcessor& processorToMeter);
    ~LEDBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    ZorvathAudioProcessor& processor;
    juce::Colour lowColour, midColour, topColour{0xFFBE1E2D};
    Column thresholdsDb{-50.0f, -40.0f, -30.0f, -24.0f, -18.0f, -12.0f, -7.0f, -3.0f, -0.5f};
    float decayDbPerTick = 1.3125f; // 82 dB per second at 16 ms
    float riseRate = 0.45f;
    float fallRate = 0.15f;
    float kneeStart = 0.08f;
    float minPartial = 0.10f;
    float maxPartial = 0.92f;
    float snapEpsilon = 0.002f;
    float repaintEpsilon = 0.003f;

    static const juce::Colour unlitColour;
    static constexpr float silenceDb = -100.0f;

    const Column& getBrightness (int column) const noexcept
    {
        return column == 0 ? brightnessLeft : brightnessRight;
    }
    juce::Rectangle<float> getLedBounds (int column, int led) const noexcept;
    float getHeldLevelDb (int column) const noexcept { return column == 0 ? levelLeftDb : levelRightDb; }

    // The brightness one LED aims for at a held level, before easing.
    float targetBrightness (int led, float levelDb) const noexcept;

    // The timer stopped itself at silence and waits for the processor to report a signal.
    bool isAsleep() const noexcept { return asleep; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    bool showsSilence() const noexcept;
    bool signalArrivedSinceLastTick() const noexcept;
    void fallAsleep();

    bool updateColumn (Column& brightness, float levelDb);
    void layoutLeds();
    juce::Colour litColour (int led) const noexcept;

    bool laidOut = false;
    std::array<juce::Rectangle<float>, numLeds> ledBoundsLeft, ledBoundsRight;
    Column brightnessLeft{}, brightnessRight{};
    int lastMeterCount = 0;
    int staleTicks = 0;
    float levelLeftDb = silenceDb, levelRightDb = silenceDb;
    bool asleep = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDBar)
};
