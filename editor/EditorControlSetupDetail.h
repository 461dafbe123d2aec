#pragma once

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

void attachKnobToParameter (std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& out,
                            juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                            InteractiveSlider& knob);
void attachFaderToParameter (std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& out,
                             juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                             juce::Slider& fader);
// Leaves the button unbound when no parameter has that id.
void attachButtonToParameter (std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>& out,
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
