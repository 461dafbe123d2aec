#pragma once

#include "ui/toolkit/RoundedCorners.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A translucent rounded flash over another component: fades in, fades out and repeats, or holds
// at its peak until the owner fades it out (the bypass veil). It never takes mouse clicks. The
// timer advances a fixed 1/60 s per tick, so a fade always takes the same number of frames
// whatever the timer's jitter.
class EphemeralOverlay : public juce::Component, public juce::Timer
{
public:
    EphemeralOverlay();
    ~EphemeralOverlay() override;

    bool holdAtPeak = false;
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float peakAlpha = 0.2f;
    float startAlpha = 0.0f;
    float elapsedSeconds = 0.0f;
    bool fadingOut = false;
    int repeatsLeft = 0;
    float cornerSize = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    bool panelStyle = false;
    juce::Colour fillColour = juce::Colours::white.withAlpha ((juce::uint8)0x33);

    static constexpr int tickMs = 16;
    static constexpr float secondsPerTick = 1.0f / 60.0f;

    // Starts a flash from transparent with the current settings: resets the fade, shows the
    // overlay and starts the timer.
    void startFlash();

    // Fades out from the current opacity; with holdAtPeak this ends the overlay without repeats.
    void startFadeOut();

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    void applyAlpha (float alpha);
    void finishFadeOut();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
