#pragma once

#include "engine/ZorvathAudioProcessor.h"

#include <cstddef>
#include <cstdint>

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

juce::MemoryBlock toBlock (const std::uint8_t* data, std::size_t size);
} // namespace FuzzSupport
