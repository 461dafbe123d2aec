#pragma once

#include "engine/ZorvathAudioProcessor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// What every fuzz target shares: a private home folder, one processor per process, the checks
// that hold after any input, and a way to fail that libFuzzer records as a finding.
namespace FuzzSupport
{
// Points HOME at a fresh folder (removed at exit) and starts JUCE's message manager. Call it
// from LLVMFuzzerInitialize, before anything reads HOME.
void initialise();

// A folder for the target's own files, inside the private home.
juce::File scratchFolder();

// The process's processor, built on first use (which installs the factory presets).
ZorvathAudioProcessor& processor();

// Prints what went wrong and aborts: libFuzzer saves the input as a reproducer.
[[noreturn]] void fail (const juce::String& what);

inline void require (bool condition, const juce::String& what)
{
    if (!condition)
        fail (what);
}

juce::MemoryBlock hostState (ZorvathAudioProcessor& processor);
void setHostState (ZorvathAudioProcessor& processor, const juce::MemoryBlock& state);

// Puts the processor back into the state it had after construction, so that every input starts
// from the same point and a reproducer behaves the same on its own.
void resetToPristine (ZorvathAudioProcessor& processor);

// Runs the message-thread work that follows parameter changes (the modified recheck).
void runPendingMessageThreadWork (ZorvathAudioProcessor& processor);

// Every parameter's normalised value is finite and inside 0..1.
void requireParametersInRange (ZorvathAudioProcessor& processor);

// Both slots hold a valid block, a key and a baseline inside 0..1.
void requireSlotsUsable (ZorvathAudioProcessor& processor);

// Writing the host state and reading it back changes nothing.
void requireHostStateRoundTrip (ZorvathAudioProcessor& processor);

// The normalised values of all parameters, in the processor's order.
std::vector<float> parameterValues (ZorvathAudioProcessor& processor);

// Replaces a file's content in place: an input only has to be where the product reads it.
void writeInput (const juce::File& file, const std::uint8_t* data, std::size_t size);

// Everything of the processor that a host state, a pasted block or a preset can change: the
// parameters with their tree, both slots and the flags the host state carries. Compared member
// by member, far cheaper than writing the host state.
class ProcessorSnapshot
{
public:
    explicit ProcessorSnapshot (ZorvathAudioProcessor& processor);

    bool matches (ZorvathAudioProcessor& processor) const;

    // Writes the copy back member by member and runs the work that follows; whether that
    // restored everything, matches() tells.
    void restoreInto (ZorvathAudioProcessor& processor) const;

private:
    struct Slot
    {
        juce::MemoryBlock block;
        juce::String presetKey;
        bool dirty = false;
        bool hasBaseline = false;
        std::array<float, ParameterIds::numTracked> baseline{};
        std::uint32_t dirtyMask = 0;
    };

    std::vector<float> parameters;
    juce::ValueTree tree;
    std::array<Slot, 2> slots;
    bool isStateA = true;
    int shortcuts = 0;
    bool bassResoPostDrive = true;
};

// Where every run of a target starts: the pristine processor, then the target's own set-up
// (a slot switched, the bypass set). The state is put back only when the last input changed it,
// so the many refused inputs cost no restore, and then from a snapshot rather than through a
// host state, unless that falls short. The first entry runs `checkOnce` on it: a run that leaves
// the processor here may skip the checks, as they would find what they found then.
class StartingPoint
{
public:
    using Step = std::function<void (ZorvathAudioProcessor&)>;

    StartingPoint (Step setUp, Step checkOnce);

    void enter (ZorvathAudioProcessor& processor);
    bool holds (ZorvathAudioProcessor& processor) const;

private:
    void build (ZorvathAudioProcessor& processor);

    Step setUp;
    Step checkOnce;
    std::optional<ProcessorSnapshot> snapshot;
};
} // namespace FuzzSupport
