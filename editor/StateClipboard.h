#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class ZorvathAudioProcessor;

// The process-wide copy of one slot that every editor of every instance in the host process
// shares, so that a state copied in one instance can be pasted into another. Its lock is always
// taken before a processor's locks, never while holding one.
class StateClipboard
{
public:
    // What one copy holds: the slot's block, key, flags and baseline as they were copied.
    struct Contents
    {
        juce::MemoryBlock stateBlock;
        juce::String presetKey;
        bool dirty = false;
        bool hasBaseline = false;
        std::vector<float> baseline;
    };

    // The one clipboard of the process, created on first use.
    static StateClipboard& getInstance();

    // Copies the slot into the clipboard. A slot without a valid block leaves the clipboard as
    // it was and gives false.
    bool copyFromSlot (ZorvathAudioProcessor& processor, int slot);

    // Stores the clipboard into the slot with its key (the default key when it has none), flags
    // and baseline. An empty or foreign block, or a store the processor refuses, changes nothing
    // and gives false.
    bool pasteIntoSlot (ZorvathAudioProcessor& processor, int slot);

    // Whether the clipboard holds a block the processor would take.
    bool holdsValidBlockFor (ZorvathAudioProcessor& processor);

    Contents getContents();
    void setContents (Contents newContents);

private:
    StateClipboard() = default;

    juce::CriticalSection clipboardLock;
    juce::MemoryBlock stateBlock;
    juce::String presetKey;
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baseline;

    JUCE_DECLARE_NON_COPYABLE (StateClipboard)
};
