/*
 * Moves one slot's saved state between processors through the process-wide clipboard. copyFromSlot
 * snapshots a slot's block, preset key, flags and baseline, and pasteIntoSlot writes a snapshot
 * back through the processor's store and setSlotInfo. Every read or write of the clipboard's
 * fields happens under clipboardLock. getContents hands out a copy, so a paste works on it after
 * that lock is released. The processor's state and key locks are taken only inside the clipboard
 * lock, state lock first.
 */
#include "editor/StateClipboard.h"

#include "engine/ZorvathAudioProcessor.h"
#include "state/MemoryBlockCopy.h"

StateClipboard& StateClipboard::getInstance()
{
    // A function-local static is built on the first call, and C++ makes that first construction
    // thread-safe.
    static StateClipboard clipboard;
    return clipboard;
}

bool StateClipboard::copyFromSlot (ZorvathAudioProcessor& processor, int slot)
{
    juce::MemoryBlock block;
    // The block is fetched before the clipboard lock is taken, so a failure returns without
    // touching any field.
    if (!processor.getStateSlotBlock (slot, block))
        return false;

    const auto& source = processor.slots[(size_t)ZorvathAudioProcessor::slotIndex (slot)];

    const juce::ScopedLock clipboard (clipboardLock);
    stateBlock = std::move (block);
    {
        const juce::ScopedLock state (processor.stateLock);
        const juce::ScopedLock keys (processor.slotKeyLock);
        presetKey = source.presetKey;
    }
    dirty = source.dirty.load();
    hasBaseline = source.hasBaseline.load();
    // getSlotBaseline writes straight into the member baseline, so that write is also covered by
    // the clipboard lock.
    processor.getSlotBaseline (slot, baseline);
    return true;
}

bool StateClipboard::pasteIntoSlot (ZorvathAudioProcessor& processor, int slot)
{
    // Works on a copy, so the clipboard lock is not held while the processor validates and stores.
    const auto copied = getContents();
    if (!processor.isValidStateBlock (copied.stateBlock) ||
        !processor.storeStateSlotBlock (slot, copied.stateBlock))
        return false;

    // An empty copied key falls back to the slot default.
    const auto key =
        copied.presetKey.isNotEmpty() ? copied.presetKey : juce::String (StateSlot::defaultPresetKey);
    processor.setSlotInfo (slot, key, copied.dirty, copied.hasBaseline, copied.baseline);
    return true;
}

bool StateClipboard::holdsValidBlockFor (ZorvathAudioProcessor& processor)
{
    juce::MemoryBlock block;
    {
        const juce::ScopedLock clipboard (clipboardLock);
        // The block is copied out under the lock and validated only after the lock is released.
        copyBlockInto (block, stateBlock);
    }
    return processor.isValidStateBlock (block);
}

StateClipboard::Contents StateClipboard::getContents()
{
    const juce::ScopedLock clipboard (clipboardLock);
    return {stateBlock, presetKey, dirty, hasBaseline, baseline};
}

void StateClipboard::setContents (Contents newContents)
{
    const juce::ScopedLock clipboard (clipboardLock);
    stateBlock = std::move (newContents.stateBlock);
    presetKey = std::move (newContents.presetKey);
    dirty = newContents.dirty;
    hasBaseline = newContents.hasBaseline;
    baseline = std::move (newContents.baseline);
}
