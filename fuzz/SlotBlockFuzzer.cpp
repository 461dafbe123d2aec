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
    resetToPristine (p);

    const int slot = data[0] & 1;
    const int active = (data[0] >> 1) & 1;
    activate (p, active);

    const auto block = toBlock (data + 1, size - 1);
    const bool valid = p.isValidStateBlock (block);
    const bool stored = p.storeStateSlotBlock (slot, block);
    runPendingMessageThreadWork (p);
    require (valid || !stored, "storeStateSlotBlock took a block that isValidStateBlock refuses");
    requireParametersInRange (p);

    if (stored)
    {
        juce::MemoryBlock out;
        require (p.getStateSlotBlock (slot, out), "a stored block reads back as invalid");
        require (p.isValidStateBlock (out), "a stored block reads back as invalid");
    }

    requireSlotsUsable (p);
    requireHostStateRoundTrip (p);

    // Make the other slot live too: every stored block must give legal parameter values.
    activate (p, 1 - active);
    runPendingMessageThreadWork (p);
    requireParametersInRange (p);
    requireHostStateRoundTrip (p);
    return 0;
}
