#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 18 automatable parameters in their three groups ("general", "advanced", "character"),
// with ranges, defaults, labels and text functions. Built once per processor.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
