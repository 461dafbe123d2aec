// A slot block as the state clipboard pastes it: checked with isValidStateBlock and stored with
// storeStateSlotBlock. The first byte picks the slot and which slot is active. A stored block
// must be a valid one, must bring the parameters to legal values when it becomes live, and the
// host state holding it must survive a write-read round trip.
#include "FuzzSupport.h"

namespace
{
using namespace FuzzSupport;

void activate (ZorvathAudioProcessor& p, int slot)
{
    if (slot == 0)
        p.switchToStateA();
    else
        p.switchToStateB();
}

// The checks after a block was stored in `slot` while `active` was live.
void requireStoredStateUsable (ZorvathAudioProcessor& p, int active)
{
    requireSlotsUsable (p);
    requireHostStateRoundTrip (p);

    // Make the other slot live too: every stored block must give legal parameter values.
    activate (p, 1 - active);
    runPendingMessageThreadWork (p);
    requireParametersInRange (p);
    requireHostStateRoundTrip (p);
}

// The pristine processor with A or B live.
StartingPoint& startWithActive (int active)
{
    static StartingPoint points[] = {
        {[] (ZorvathAudioProcessor& p) { activate (p, 0); },
         [] (ZorvathAudioProcessor& p) { requireStoredStateUsable (p, 0); }},
        {[] (ZorvathAudioProcessor& p) { activate (p, 1); },
         [] (ZorvathAudioProcessor& p) { requireStoredStateUsable (p, 1); }},
    };
    return points[active];
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    auto& p = processor();
    const int slot = data[0] & 1;
    const int active = (data[0] >> 1) & 1;
    auto& start = startWithActive (active);
    start.enter (p);

    const juce::MemoryBlock block (data + 1, size - 1);
    const bool valid = p.isValidStateBlock (block);
    const bool stored = p.storeStateSlotBlock (slot, block);
    runPendingMessageThreadWork (p);
    require (valid || !stored, "storeStateSlotBlock took a block that isValidStateBlock refuses");
    requireParametersInRange (p);

    if (!stored)
    {
        // The checks below passed on the starting point; a refusal must leave it as it was.
        require (start.holds (p), "a refused block changed the processor");
        return 0;
    }

    juce::MemoryBlock out;
    require (p.getStateSlotBlock (slot, out), "a stored block reads back as invalid");
    require (p.isValidStateBlock (out), "a stored block reads back as invalid");

    requireStoredStateUsable (p, active);
    return 0;
}
