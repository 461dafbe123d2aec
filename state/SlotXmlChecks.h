#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Checks that a parameter tree read from outside (a host state, a preset file) is safe to load.

// Whether xml is acceptable as a parameter state: the root is the tree type (letter case ignored)
// or one of the aliases, and it holds only well-formed PARAM elements of registered parameters
// with finite numeric values, an id repeated only with the same value. Alias roots may wrap their
// PARAM elements in up to two levels of "STATE" or "zorvathParams" elements.
bool validateSlotXml (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& state,
                      const juce::String* aliases, int aliasCount, const juce::StringArray& skippedNames);

// Cleans a tree of the state type: drops PARAM children that are unknown, excluded or repeated,
// clamps and snaps every value to its range, and adds missing parameters at their defaults.
// Returns false, leaving tree unchanged, when the tree has the wrong type or a non-numeric value.
bool sanitiseParamList (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state,
                        const juce::StringArray& excludedIds);

// The parameter tree of a slot block (JUCE binary XML) that passes every check a restored host
// state makes, sanitised and without the bypass; an invalid tree when the block is refused.
juce::ValueTree readCheckedSlotBlock (const juce::MemoryBlock& block,
                                      juce::AudioProcessorValueTreeState& state);

// Strict decimal number: optional sign, digits with an optional point, optional exponent, blanks
// around allowed, nothing else. Non-finite results ("nan", "inf", 1e999) are refused.
bool parseBaselineNumber (const juce::String& text, double& out);
