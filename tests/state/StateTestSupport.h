/*
 * Gives the state tests short access to a processor's parameters, slot keys, slot blocks and host
 * state, plus a listener that counts change broadcasts. Values go in as plain units through the
 * host-notifying parameter path and come back through the tree helpers, so tests compare plain
 * numbers.
 */
#pragma once

#include "engine/ZorvathAudioProcessor.h"
#include "state/ParamTreeHelpers.h"

#include <gtest/gtest.h>

// Small helpers shared by the state tests.
namespace StateTest
{
inline juce::RangedAudioParameter& parameter (ZorvathAudioProcessor& processor, const juce::String& id)
{
    // Throws instead of returning null, so a misspelt id fails the test with its name rather than
    // crashing.
    auto* p = processor.valueTreeState.getParameter (id);
    if (p == nullptr)
        throw std::runtime_error (("no parameter " + id).toStdString());
    return *p;
}

inline void setPlain (ZorvathAudioProcessor& processor, const juce::String& id, float value)
{
    auto& p = parameter (processor, id);
    // setValueNotifyingHost takes a 0..1 value, so the plain value is converted first.
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

inline float plain (ZorvathAudioProcessor& processor, const juce::String& id)
{
    return currentPlainValue (processor.valueTreeState, id);
}

inline bool bypassOn (ZorvathAudioProcessor& processor)
{
    return plain (processor, ParameterIds::bypassOn) >= 0.5f;
}

inline juce::String key (ZorvathAudioProcessor& processor, int slot)
{
    // Holds both processor locks, stateLock first, while the key is read.
    const juce::ScopedLock state (processor.stateLock);
    const juce::ScopedLock keys (processor.slotKeyLock);
    return processor.slots[(size_t) slot].presetKey;
}

// A slot block from an XML text.
inline juce::MemoryBlock blockFromXml (const juce::String& text)
{
    juce::MemoryBlock block;
    // On unparsable text the block stays empty, a block storeStateSlotBlock refuses.
    if (auto xml = juce::parseXML (text))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

// The plain value a slot block holds for one id, or NaN when it holds none.
inline double valueInBlock (const juce::MemoryBlock& block, const juce::String& id)
{
    // The block is decoded back into a tree, and the first PARAM with the id is taken.
    const auto tree = decodeStateBlock (block);
    const auto param = tree.getChildWithProperty (ParamTree::idProperty, id);
    return param.isValid() ? (double) param.getProperty (ParamTree::valueProperty)
                           : std::numeric_limits<double>::quiet_NaN();
}

inline juce::MemoryBlock hostState (ZorvathAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Counts change messages; they arrive asynchronously, so pump the message loop before reading.
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& source) : broadcaster (source)
    {
        broadcaster.addChangeListener (this);
    }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    int deliveredCount()
    {
        // Runs the message loop for 50 ms so that pending asynchronous change messages arrive
        // before the count is read.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        return count;
    }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};
} // namespace StateTest
