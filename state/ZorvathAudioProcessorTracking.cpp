// Modified-state tracking of ZorvathAudioProcessor: a lock-free update per parameter change on
// whatever thread made it, and a full recheck of the active slot on the message thread.
#include "engine/ZorvathAudioProcessor.h"

#include "state/ModifiedTrackingDetail.h"

namespace
{
int trackedIndexOf (const ZorvathAudioProcessor& processor, const juce::String& parameterID)
{
    for (size_t i = 0; i < processor.trackedParameterIds.size(); ++i)
        if (processor.trackedParameterIds[i] == parameterID)
            return (int)i;
    return -1;
}

// Any thread, the audio thread included: atomics only.
void updateModifiedBit (ZorvathAudioProcessor& processor, const juce::String& parameterID)
{
    const int index = trackedIndexOf (processor, parameterID);
    if (index < 0 || processor.trackedParameters[(size_t)index] == nullptr)
        return;

    auto& slot = processor.slots[(size_t)processor.activeSlotIndex()];
    if (!slot.hasBaseline.load (std::memory_order_relaxed))
        return;

    const float current =
        ModifiedTracking::clampUnit (processor.trackedParameters[(size_t)index]->getValue());
    const float baseline = slot.baseline[(size_t)index].load (std::memory_order_relaxed);
    const auto bit = std::uint32_t{1} << index;

    if (ModifiedTracking::valuesMatch (processor.valueTreeState, parameterID, current, baseline))
    {
        const bool nowDirty = (slot.dirtyMask.fetch_and (~bit) & ~bit) != 0;
        if (slot.dirty.exchange (nowDirty) != nowDirty)
            processor.raiseChangeNotice();
    }
    else
    {
        slot.dirtyMask.fetch_or (bit);
        if (!slot.dirty.exchange (true))
            processor.raiseChangeNotice();
    }
}

std::uint32_t differingParameters (ZorvathAudioProcessor& processor, const StateSlot& slot)
{
    std::uint32_t mask = 0;
    for (size_t i = 0; i < processor.trackedParameters.size(); ++i)
    {
        auto* parameter = processor.trackedParameters[i];
        if (parameter != nullptr &&
            !ModifiedTracking::valuesMatch (processor.valueTreeState, processor.trackedParameterIds[i],
                                            ModifiedTracking::clampUnit (parameter->getValue()),
                                            slot.baseline[i].load (std::memory_order_relaxed)))
            mask |= std::uint32_t{1} << i;
    }
    return mask;
}

void recheckActiveSlot (ZorvathAudioProcessor& processor)
{
    const juce::ScopedLock state (processor.stateLock);
    auto& slot = processor.slots[(size_t)processor.activeSlotIndex()];

    if (!slot.hasBaseline.load())
    {
        slot.dirty = false;
        slot.dirtyMask = 0;
        return;
    }

    const auto mask = differingParameters (processor, slot);
    slot.dirtyMask = mask;
    if (slot.dirty.load() != (mask != 0))
    {
        slot.dirty = mask != 0;
        processor.raiseChangeNotice();
    }
}
} // namespace

void ZorvathAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    // Right after a baseline snapshot the notifications of the values just captured are skipped;
    // the recheck below still compares everything against the new baseline.
    if (!ModifiedTracking::isInsideIgnoreWindow (ignoreChangesUntilMs.load(),
                                                 juce::Time::getMillisecondCounter()))
        updateModifiedBit (*this, parameterID);

    dirtyRecheckPending.store (true);
    rtAsync.request();
}

void ZorvathAudioProcessor::handleAsyncUpdate()
{
    if (dirtyRecheckPending.exchange (false))
        recheckActiveSlot (*this);

    // However many notices were raised since the last tick, the editor gets one message.
    if (changeNoticePending.exchange (false))
        sendChangeMessage();

    if (meterWakePending.exchange (false))
        meterWake.sendSynchronousChangeMessage();
}
