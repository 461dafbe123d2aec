#pragma once

#include "editor/PolledParameterAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class InteractiveSlider;

// Parameter bindings and small value conversions of the editor's controls.
namespace EditorControls
{
inline constexpr float maximumPhaseDelayMs = 6.0f;

// Under the AAX wrapper, tags a control with its parameter's index so that a modifier-click can
// pick that parameter for automation. Untags when the parameter is missing or not automatable.
void tagAutomationParameter (juce::Component& control, juce::AudioProcessorValueTreeState& state,
                             const juce::String& parameterId);

// The controls follow their parameters through the editor's poller (PolledParameterAttachment).
// A knob or fader whose id names no parameter stays unbound, as does such a button.
void attachKnobToParameter (std::unique_ptr<PolledSliderAttachment>& out,
                            juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                            InteractiveSlider& knob);
void attachFaderToParameter (std::unique_ptr<PolledSliderAttachment>& out,
                             juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                             juce::Slider& fader);
void attachButtonToParameter (std::unique_ptr<PolledButtonAttachment>& out,
                              juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                              juce::Button& button);

// The fader read-out: the value rounded to a whole percent (halves to the even neighbour).
juce::String formatDriveText (double value);

// The normalised value of a phase delay in milliseconds, clamped to 0..6 ms first.
float phaseDelayToNormalised (const juce::RangedAudioParameter& parameter, float ms);
} // namespace EditorControls

using EditorControls::attachButtonToParameter;
using EditorControls::attachFaderToParameter;
using EditorControls::attachKnobToParameter;
using EditorControls::tagAutomationParameter;
