#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor places its controls, in its own 896 x 528 coordinates. The fixed art (knob
// seats, fader tracks, panels) is drawn around these rectangles, so they must follow the editor.
namespace Tovrin::artwork::layout
{
inline constexpr int editorWidth = 896;
inline constexpr int editorHeight = 528;

// Every picture is drawn at twice the editor's size so that it stays sharp at 200 %.
inline constexpr float artScale = 2.0f;

inline const juce::Rectangle<float> lowResoKnob { 48, 112, 80, 80 };
inline const juce::Rectangle<float> lowGritKnob { 48, 240, 80, 80 };
inline const juce::Rectangle<float> lowMixKnob { 48, 368, 80, 80 };
inline const juce::Rectangle<float> lowFrequencyKnob { 152, 112, 208, 208 };
inline const juce::Rectangle<float> highFrequencyKnob { 536, 112, 208, 208 };
inline const juce::Rectangle<float> highWidthKnob { 768, 240, 80, 80 };
inline const juce::Rectangle<float> highMixKnob { 768, 368, 80, 80 };
inline const juce::Rectangle<float> outputKnob { 408, 368, 80, 80 };

inline const juce::Rectangle<float> lowDriveFader { 144, 392, 224, 46 };
inline const juce::Rectangle<float> highDriveFader { 528, 392, 224, 46 };
inline const juce::Rectangle<float> levelMeter { 425, 76, 48, 272 };

inline const juce::Rectangle<float> infoPanelHitbox { 32, 0, 128, 64 };
inline const juce::Rectangle<float> presetBar { 172, 15, 676, 34 };
inline constexpr float topBarHeight = 64.0f;

// The knobs turn through JUCE's default rotary range, 144 degrees either side of straight up.
inline constexpr float rotaryStartAngle = juce::MathConstants<float>::pi * 1.2f;
inline constexpr float rotaryEndAngle = juce::MathConstants<float>::pi * 2.8f;

// The fader thumb is drawn 40 x 46; its cap fills the upper part so the caption under the
// track stays readable, and the track runs through the cap's middle.
inline constexpr float thumbWidth = 40.0f;
inline constexpr float thumbHeight = 46.0f;
inline constexpr float thumbCapTop = 2.0f;
inline constexpr float thumbCapBottom = 34.0f;

// JUCE lays a horizontal slider's track out this far inside the slider at each end (the thumb
// radius of a 46-pixel-high slider in its version-4 look), and the thumb travels along that
// track: its centre moves from inset + thumbWidth / 2 to the same distance before the end.
inline constexpr float faderTrackInset = 12.0f;

// The LED meter's nine rows of 17-pixel cells with 1.5-pixel gaps, centred in its bounds.
inline constexpr int meterLedCount = 9;
inline constexpr float meterLedSize = 17.0f;
inline constexpr float meterLedGap = 1.5f;
} // namespace Tovrin::artwork::layout
