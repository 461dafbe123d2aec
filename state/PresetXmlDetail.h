#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The checks a parameter tree read from outside (a preset file) must pass before any of its
// values reach the parameters. Kept apart from the store so that tests can reach each step.
namespace PresetXml
{
// Strict decimal number: optional sign, digits with an optional point, optional exponent,
// nothing else; the value must be finite (so "nan", "inf" and "1e999" are refused).
bool parseBaselineNumber (const juce::String& text, double& out);

// Whether xml is acceptable as a parameter tree: its root is the tree type (any letter case)
// or one of the aliases (exact), and it holds only well-formed PARAM elements of known ids,
// which an alias root may wrap in up to two levels of STATE or tree-type elements.
bool validateSlotXml (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& state,
                      const juce::StringArray& aliases, const juce::StringArray& skippedNames);

// Drops unknown, excluded and repeated PARAMs, clamps and snaps every value to its range and
// appends the missing parameters with their defaults. On failure tree is left unchanged.
bool sanitiseParamList (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state,
                        const juce::StringArray& excludedIds);

// Sets the value of the first direct PARAM child with this id, appending one when there is none.
void setParamChild (juce::ValueTree& tree, const juce::String& id, double value);

// Every PARAM node below tree, depth first in document order.
juce::Array<juce::ValueTree> collectParamTrees (const juce::ValueTree& tree);
} // namespace PresetXml
