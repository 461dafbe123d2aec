// Saving and restoring ZorvathAudioProcessor's state in the host's project.
#include "engine/ZorvathAudioProcessor.h"

#include "state/HostStateFormat.h"
#include "state/MemoryBlockCopy.h"
#include "state/ParamTreeHelpers.h"

namespace
{
constexpr int shortcutsOnBit = 1;
constexpr int shortcutsFromPreferenceBit = 2;

bool bypassIsOn (juce::AudioProcessorValueTreeState& state)
{
    return currentPlainValue (state, ParameterIds::bypassOn) >= 0.5f;
}

// Everything is read and checked before anything changes, and nothing may throw back into the
// host: a refused state is simply ignored.
std::optional<HostStateFormat::Record> readHostState (ZorvathAudioProcessor& processor, const void* data,
                                                      int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return std::nullopt;

    try
    {
        const auto xml = HostStateFormat::parse (data, (std::size_t)sizeInBytes);
        if (xml == nullptr)
            return std::nullopt;
        return HostStateFormat::readXml (*xml, processor.valueTreeState, processor.trackedParameterIds,
                                         bypassIsOn (processor.valueTreeState));
    }
    catch (...)
    {
        return std::nullopt;
    }
}

// The user's own shortcut preference wins over whatever a project says.
void restoreShortcutSwitch (std::atomic<int>& word, bool on)
{
    int expected = word.load();
    while ((expected & shortcutsFromPreferenceBit) == 0 && !word.compare_exchange_weak (expected, on ? 1 : 0))
    {
    }
}

std::vector<float> toVector (const HostStateFormat::Baseline& baseline)
{
    return {baseline.begin(), baseline.end()};
}
} // namespace

void ZorvathAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock state (stateLock);

    HostStateFormat::Record record;
    record.isStateA = isStateA.load();
    record.shortcutsOn = (uiShortcutsEnabled.load() & shortcutsOnBit) != 0;
    record.bassResoPostDrive = bassResoPostDrive.load();
    record.bypass = bypassIsOn (valueTreeState);

    // The active slot's stored block is stale while it is active.
    captureSlotState (slots[(size_t)activeSlotIndex()].stateBlock);

    for (size_t i = 0; i < slots.size(); ++i)
    {
        auto& out = record.slots[i];
        const auto& slot = slots[i];
        copyBlockInto (out.block, slot.stateBlock);
        {
            const juce::ScopedLock keys (slotKeyLock);
            out.presetKey = slot.presetKey;
        }
        out.dirty = slot.dirty.load();
        out.hasBaseline = slot.hasBaseline.load();
        for (size_t j = 0; j < out.baseline.size(); ++j)
            out.baseline[j] = slot.baseline[j].load (std::memory_order_relaxed);
    }

    if (const auto xml = HostStateFormat::createXml (record))
        copyXmlToBinary (*xml, destData);
}

void ZorvathAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock state (stateLock);

    const auto record = readHostState (*this, data, sizeInBytes);
    if (!record.has_value())
        return;

    try
    {
        copyBlockInto (slots[0].stateBlock, record->slots[0].block);
        copyBlockInto (slots[1].stateBlock, record->slots[1].block);
        isStateA.exchange (record->isStateA);
        restoreShortcutSwitch (uiShortcutsEnabled, record->shortcutsOn);
        bassResoPostDrive = record->bassResoPostDrive;

        applySlotState (slots[(size_t)activeSlotIndex()].stateBlock);
        if (auto* bypass = valueTreeState.getParameter (ParameterIds::bypassOn))
            bypass->setValueNotifyingHost (record->bypass ? 1.0f : 0.0f);

        for (int i = 0; i < (int)record->slots.size(); ++i)
        {
            const auto& slot = record->slots[(size_t)i];
            setSlotInfo (i, slot.presetKey, slot.dirty, true, toVector (slot.baseline));
        }
        slotsInitialised = true;
    }
    catch (...)
    {
        // Only running out of memory gets here; the host must not see the exception.
    }

    // Even a restore cut short has replaced part of the slots: an open window reads them again.
    restoredStateCount.fetch_add (1);
    raiseChangeNotice();
}
