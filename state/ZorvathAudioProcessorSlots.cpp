// The A/B slot operations of ZorvathAudioProcessor.
#include "engine/ZorvathAudioProcessor.h"

#include "state/MemoryBlockCopy.h"
#include "state/ModifiedTrackingDetail.h"
#include "state/ParamTreeHelpers.h"
#include "state/SlotXmlChecks.h"

namespace
{
// The live tree is the only current copy of the active slot, so it is captured into the outgoing
// slot before the flag flips; flipping first would capture into the target's block and lose the
// outgoing slot. Index 0 is A. Asking for the slot already active returns at once, with no capture
// or apply.
void switchToSlot (ZorvathAudioProcessor& processor, int target)
{
    const juce::ScopedLock state (processor.stateLock);
    const int current = processor.activeSlotIndex();
    if (current == target)
        return;

    processor.captureSlotState (processor.slots[(size_t)current].stateBlock);
    processor.isStateA.exchange (target == 0);
    processor.applySlotState (processor.slots[(size_t)target].stateBlock);
}
} // namespace

void ZorvathAudioProcessor::raiseChangeNotice() noexcept
{
    // Only the first notice since handleAsyncUpdate last cleared the flag requests an async
    // update, so any number of notices in one tick cost one request and one change message.
    if (!changeNoticePending.exchange (true))
        rtAsync.request();
}

void ZorvathAudioProcessor::stripBypassAndActiveFlag (juce::ValueTree& tree)
{
    ::stripBypassAndActiveFlag (tree);
}

void ZorvathAudioProcessor::writeDefaultValuesIntoTree (juce::ValueTree& tree,
                                                        juce::AudioProcessorValueTreeState& state)
{
    ::writeDefaultValuesIntoTree (tree, state);
}

void ZorvathAudioProcessor::captureSlotState (juce::MemoryBlock& dest)
{
    // stateLock is a juce::CriticalSection, which is re-entrant, so callers that already hold it,
    // such as switchToSlot, can call this.
    const juce::ScopedLock state (stateLock);
    auto tree = valueTreeState.copyState();
    ::stripBypassAndActiveFlag (tree);
    // Bypass and the active flag are stripped so that a stored slot never carries them;
    // applySlotState puts the live bypass back.
    dest = encodeStateBlock (tree);
}

void ZorvathAudioProcessor::applySlotState (const juce::MemoryBlock& block)
{
    const juce::ScopedLock state (stateLock);
    auto tree = decodeStateBlock (block);
    // A block that does not decode leaves the live parameters and the notice untouched.
    if (!tree.isValid())
        return;

    ::stripBypassAndActiveFlag (tree);
    // Applying a slot never changes the bypass: carry the parameter's live value across.
    setParamChild (tree, ParameterIds::bypassOn, currentPlainValue (valueTreeState, ParameterIds::bypassOn));
    valueTreeState.replaceState (tree);
    raiseChangeNotice();
}

void ZorvathAudioProcessor::switchToStateA()
{
    switchToSlot (*this, 0);
}

void ZorvathAudioProcessor::switchToStateB()
{
    switchToSlot (*this, 1);
}

// The active slot's stored block is stale, so the live tree is captured instead. An inactive block
// is re-encoded without bypass and the active flag only if it is valid; otherwise out keeps the
// raw copy and false is returned.
bool ZorvathAudioProcessor::getStateSlotBlock (int slot, juce::MemoryBlock& out)
{
    const juce::ScopedLock state (stateLock);
    const int index = slotIndex (slot);
    if (index == activeSlotIndex())
    {
        captureSlotState (out);
    }
    else
    {
        copyBlockInto (out, slots[(size_t) index].stateBlock);
        if (isValidStateBlock (out))
        {
            auto tree = decodeStateBlock (out);
            ::stripBypassAndActiveFlag (tree);
            out = encodeStateBlock (tree);
        }
    }
    return isValidStateBlock (out);
}

void ZorvathAudioProcessor::getSlotBaseline (int slot, std::vector<float>& out)
{
    const juce::ScopedLock state (stateLock);
    const auto& baseline = slots[(size_t)slotIndex (slot)].baseline;
    out.resize (baseline.size());
    for (size_t i = 0; i < baseline.size(); ++i)
        out[i] = baseline[i].load (std::memory_order_relaxed);
}

bool ZorvathAudioProcessor::isValidStateBlock (const juce::MemoryBlock& block)
{
    const juce::ScopedLock state (stateLock);
    const auto tree = decodeStateBlock (block);
    // A block also counts as valid only when its root type matches the live tree's, so a tree of
    // another type is refused.
    return tree.isValid() && tree.getType() == valueTreeState.state.getType();
}

bool ZorvathAudioProcessor::storeStateSlotBlock (int slot, const juce::MemoryBlock& block)
{
    const juce::ScopedLock state (stateLock);
    if (!isValidStateBlock (block))
        return false;

    // A pasted block is outside input: it must pass the checks of a restored host state and is
    // stored as a restore would clean it. A block the restore refuses would otherwise be lost,
    // with its slot, the next time the project is opened.
    const auto tree = readCheckedSlotBlock (block, valueTreeState);
    if (!tree.isValid())
        return false;

    auto cleaned = encodeStateBlock (tree);
    if (cleaned.isEmpty())
        return false;

    const int index = slotIndex (slot);
    slots[(size_t)index].stateBlock = cleaned;
    // A block stored into the active slot must also reach the live parameters, and applySlotState
    // raises the notice itself; an inactive slot only needs the notice.
    if (index == activeSlotIndex())
        applySlotState (cleaned);
    else
        raiseChangeNotice();
    return true;
}

bool ZorvathAudioProcessor::copyStateSlot (int from, int to)
{
    const juce::ScopedLock state (stateLock);
    const int source = slotIndex (from);
    // Copying a slot onto itself succeeds without touching anything.
    if (source == slotIndex (to))
        return true;

    juce::MemoryBlock block;
    if (!getStateSlotBlock (source, block))
        return false;

    std::vector<float> baseline;
    getSlotBaseline (source, baseline);
    juce::String key;
    {
        const juce::ScopedLock keys (slotKeyLock);
        key = slots[(size_t)source].presetKey;
    }
    const bool dirty = slots[(size_t)source].dirty.load();
    const bool hasBaseline = slots[(size_t)source].hasBaseline.load();

    // A refused block returns before setSlotInfo, so the target keeps its key, flags and baseline
    // when its block is not replaced.
    if (!storeStateSlotBlock (to, block))
        return false;

    setSlotInfo (to, key, dirty, hasBaseline, baseline);
    return true;
}

void ZorvathAudioProcessor::setSlotInfo (int slot, const juce::String& key, bool dirty, bool hasBaseline,
                                         const std::vector<float>& baseline)
{
    const juce::ScopedLock state (stateLock);
    auto& target = slots[(size_t)slotIndex (slot)];
    {
        const juce::ScopedLock keys (slotKeyLock);
        // An empty key falls back to the default preset key.
        target.presetKey = key.isNotEmpty() ? key : juce::String (StateSlot::defaultPresetKey);
    }

    // A slot without a baseline is never modified.
    const bool modified = dirty && hasBaseline;
    target.dirty = modified;
    if (!modified)
        target.dirtyMask = 0;
    target.hasBaseline = hasBaseline;

    // Missing baseline entries become 0 and extra ones are ignored: a 10-value vector fills
    // entries 0 to 9 and zeroes the remaining 7 of 17. Values are clamped to the unit range.
    for (size_t i = 0; i < target.baseline.size(); ++i)
        target.baseline[i] = i < baseline.size() ? ModifiedTracking::clampUnit (baseline[i]) : 0.0f;

    raiseChangeNotice();
}

void ZorvathAudioProcessor::snapshotStateSlot (int slot)
{
    const juce::ScopedLock state (stateLock);

    // Notifications of the values just captured must not mark the slot modified again.
    const auto now = juce::Time::getMillisecondCounter();
    const auto windowEnd = now + ModifiedTracking::ignoreWindowMs;
    auto stored = ignoreChangesUntilMs.load();
    // The window is moved only where extendsIgnoreWindow allows. On failure compare_exchange_weak
    // reloads stored, so the test is redone against the value another thread wrote.
    while (ModifiedTracking::extendsIgnoreWindow (stored, windowEnd, now) &&
           !ignoreChangesUntilMs.compare_exchange_weak (stored, windowEnd))
    {
    }

    auto& target = slots[(size_t)slotIndex (slot)];
    // A tracked parameter that is null gets a baseline of 0.
    for (size_t i = 0; i < target.baseline.size(); ++i)
        target.baseline[i] = trackedParameters[i] != nullptr
                                 ? ModifiedTracking::clampUnit (trackedParameters[i]->getValue())
                                 : 0.0f;

    target.hasBaseline = true;
    target.dirty = false;
    target.dirtyMask = 0;
}

void ZorvathAudioProcessor::primeInactiveSlot()
{
    const juce::ScopedLock state (stateLock);
    // This runs once. setStateInformation sets the flag too, so slots restored from a host state
    // are never overwritten here.
    if (slotsInitialised)
        return;

    // A and B start equal unless a host state has already filled the slots.
    auto& inactive = slots[(size_t)(1 - activeSlotIndex())];
    // Only an empty inactive block is filled from the live state, so at first A and B hold the
    // same settings.
    if (inactive.stateBlock.isEmpty())
        captureSlotState (inactive.stateBlock);
    slotsInitialised = true;
}
