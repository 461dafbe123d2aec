#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Helpers on a parameter tree of the "zorvathParams" form: a root with one PARAM child per
// parameter, each holding an "id" and a plain "value". Slot blocks, the host state and preset
// files all use them.
namespace ParamTree
{
inline const juce::Identifier paramType{"PARAM"};
inline const juce::Identifier idProperty{"id"};
inline const juce::Identifier valueProperty{"value"};
inline const juce::Identifier activeSlotProperty{"isStateA"};
} // namespace ParamTree

// Removes every direct PARAM child whose id is exactly id.
void removeParamChildren (juce::ValueTree& tree, const juce::String& id);

// Sets the value of the first direct child with this id, appending a PARAM child when none has it.
void setParamChild (juce::ValueTree& tree, const juce::String& id, double value);

// A slot never carries the bypass nor the active-slot marker of the host state.
void stripBypassAndActiveFlag (juce::ValueTree& tree);

// Every PARAM value (at any depth) becomes its parameter's default in plain units.
void writeDefaultValuesIntoTree (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state);

// Every PARAM node below tree, depth first in document order.
juce::Array<juce::ValueTree> collectParamTrees (const juce::ValueTree& tree);

// A tree as a slot block (JUCE binary XML), and back. Empty block / invalid tree on failure.
juce::MemoryBlock encodeStateBlock (const juce::ValueTree& tree);
juce::ValueTree decodeStateBlock (const juce::MemoryBlock& block);

// A parameter's current plain value, read from the parameter itself: the tree's PARAM values are
// only flushed on a timer and can be stale. 0 when the tree has no such parameter.
float currentPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& id);
