#pragma once

#include "editor/StateClipboard.h"
#include "engine/ZorvathAudioProcessor.h"
#include "state/ParamTreeHelpers.h"

#include <gtest/gtest.h>

#include <vector>

// Helpers for the tests of the slot menu and the state clipboard.
namespace SlotTest
{
// Everything a slot is made of, read the way the editor reads it.
struct SlotRecord
{
    juce::MemoryBlock block;
    juce::String key;
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baseline;

    bool operator== (const SlotRecord& other) const
    {
        return block == other.block && key == other.key && dirty == other.dirty &&
               hasBaseline == other.hasBaseline && baseline == other.baseline;
    }
};

inline SlotRecord readSlot (ZorvathAudioProcessor& processor, int slot)
{
    SlotRecord record;
    processor.getStateSlotBlock (slot, record.block);
    {
        const juce::ScopedLock state (processor.stateLock);
        const juce::ScopedLock keys (processor.slotKeyLock);
        record.key = processor.slots[(size_t)slot].presetKey;
    }
    record.dirty = processor.slots[(size_t)slot].dirty.load();
    record.hasBaseline = processor.slots[(size_t)slot].hasBaseline.load();
    processor.getSlotBaseline (slot, record.baseline);
    return record;
}

inline void setPlain (ZorvathAudioProcessor& processor, const char* id, float value)
{
    auto& p = *processor.valueTreeState.getParameter (id);
    p.beginChangeGesture();
    p.setValueNotifyingHost (p.convertTo0to1 (value));
    p.endChangeGesture();
}

inline float plain (ZorvathAudioProcessor& processor, const char* id)
{
    return currentPlainValue (processor.valueTreeState, id);
}

// The plain value a slot block holds for one id, or NaN when it holds none.
inline double valueInBlock (const juce::MemoryBlock& block, const juce::String& id)
{
    const auto param = decodeStateBlock (block).getChildWithProperty (ParamTree::idProperty, id);
    return param.isValid() ? (double)param.getProperty (ParamTree::valueProperty)
                           : std::numeric_limits<double>::quiet_NaN();
}

inline juce::MemoryBlock blockFromXml (const juce::String& text)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (text))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

// A host-prepared processor: both slots hold a block, as after the first prepareToPlay.
inline void prepare (ZorvathAudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
}

// Gives a slot a key of its own and a baseline that differs from every live value, so that its
// modified flag stays set through every recheck.
inline void markSlot (ZorvathAudioProcessor& processor, int slot, const juce::String& key,
                      float baselineValue)
{
    processor.setSlotInfo (slot, key, true, true,
                           std::vector<float> (ParameterIds::numTracked, baselineValue));
}

// Clipboard contents that no processor would take, and one it would take but cannot store.
struct BadClipboardCase
{
    const char* what;
    juce::MemoryBlock block;
    bool passesTheMenuCheck;
};

inline std::vector<BadClipboardCase> badClipboardCases()
{
    const auto good = blockFromXml (R"(<zorvathParams><PARAM id="big" value="0.9"/></zorvathParams>)");
    return {
        {"empty", {}, false},
        {"truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2), false},
        {"foreign root", blockFromXml (R"(<otherParams><PARAM id="big" value="0.9"/></otherParams>)"), false},
        {"root in another case",
         blockFromXml (R"(<ZorvathParams><PARAM id="big" value="0.9"/></ZorvathParams>)"), false},
        {"not binary XML", juce::MemoryBlock ("zorvathParams", 13), false},
        {"a value that is not a number",
         blockFromXml (R"(<zorvathParams><PARAM id="big" value="nan"/></zorvathParams>)"), true},
    };
}

inline void setClipboard (juce::MemoryBlock block, const juce::String& key = "User/Pasted")
{
    StateClipboard::getInstance().setContents (
        {std::move (block), key, true, true, std::vector<float> (ParameterIds::numTracked, 0.5f)});
}
} // namespace SlotTest
