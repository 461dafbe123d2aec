#pragma once

#include "engine/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

// One A/B slot. The live parameter tree always shows the active slot; the inactive one exists
// only as its stored state block. The baseline holds the 17 tracked parameters' normalised
// values (in ParameterIds::trackedOrder) that the slot's modified flag and mask compare against.
struct StateSlot
{
    static constexpr const char* defaultPresetKey = "Factory/Default";

    juce::MemoryBlock stateBlock;             // guarded by stateLock
    juce::String presetKey{defaultPresetKey}; // written under stateLock, then slotKeyLock
    std::atomic<bool> dirty{false};
    std::atomic<bool> hasBaseline{false};
    std::array<std::atomic<float>, ParameterIds::numTracked> baseline{};
    std::atomic<std::uint32_t> dirtyMask{0};
};
