#pragma once

#include "engine/ParameterIds.h"
#include "state/StateSlot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <optional>

// The host state: one "zorvathState" element with both slots as base-64 slot blocks, their keys,
// modified flags and baselines, and the instance's flags. Building and reading it touches no
// processor, so a corrupt state can be refused before anything changes.
namespace HostStateFormat
{
using Baseline = std::array<float, ParameterIds::numTracked>;

struct SlotRecord
{
    juce::MemoryBlock block;
    juce::String presetKey{StateSlot::defaultPresetKey};
    bool dirty = false;
    bool hasBaseline = false;
    Baseline baseline{};
};

struct Record
{
    bool isStateA = true;
    bool shortcutsOn = true;
    bool bassResoPostDrive = true;
    bool bypass = false;
    std::array<SlotRecord, 2> slots;
};

inline constexpr const char* rootName = "zorvathState";
inline constexpr const char* pluginVersion = "1.5.4";

// Keys are written with characters only (BinaryXml::withCharactersOnly), so that whatever key a
// slot holds, the state reads back.
std::unique_ptr<juce::XmlElement> createXml (const Record& record);

// The state's element from JUCE's binary XML form, through the screen. A preset key never costs
// the state: one whose character references name no character (written by builds that took keys
// from file names that are not valid UTF-8) is left out, and that slot reads as having none. Any
// other fault refuses the whole text.
std::unique_ptr<juce::XmlElement> parse (const void* data, std::size_t sizeInBytes);

// Reads and checks a state. A slot that does not load becomes a copy of the other one; when
// neither loads, or the root is not "zorvathState", nothing is returned. Every returned slot has
// a sanitised block without bypass and a baseline. currentBypass is kept when the state has none.
std::optional<Record> readXml (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& state,
                               const std::array<juce::String, ParameterIds::numTracked>& trackedIds,
                               bool currentBypass);
} // namespace HostStateFormat

// The 17 baseline values, 9 decimals each, joined with ",".
juce::String formatBaseline (const StateSlot& slot);
juce::String formatBaseline (const HostStateFormat::Baseline& baseline);
