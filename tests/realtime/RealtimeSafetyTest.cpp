/*
 * Checks that processBlock does no allocations, locks, futex waits or writes on the audio thread.
 * The first test makes sure the AudioThreadCounters hooks register each kind of event, so the zero
 * counts later mean something. The second test runs 300 blocks through processBlock, with
 * parameters, switch fields and buffer shapes changing between blocks. It sums the counts from a
 * Scope that wraps only the processBlock call.
 */
#include "AudioThreadCounters.h"
#include "engine/ZorvathAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace
{
using AudioThreadCounters::Scope;

// Takes a value in the parameter's own range and converts it to the 0..1 form that
// setValueNotifyingHost takes, so callers can write 100.0f for a percentage or 2000.0f for a
// frequency.
void set (ZorvathAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Without this the tests below could pass with hooks that see nothing.
TEST (RealtimeSafetyTest, HooksSeeAllocationsLocksWaitsAndWrites)
{
    std::mutex contended;
    std::atomic<bool> heldElsewhere{false};
    std::thread holder (
        [&]
        {
            const std::lock_guard<std::mutex> held (contended);
            heldElsewhere = true;
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        });
    // heldElsewhere is set only after the lock_guard has the mutex. Spinning on it guarantees that
    // the lock inside the scope below is contended and must wait, for up to the 50 ms the holder
    // sleeps.
    while (!heldElsewhere)
        std::this_thread::yield();

    AudioThreadCounters::Counts seen;
    {
        Scope scope;
        // Called directly: a compiler may drop a new-expression whose result goes unused.
        void* p = ::operator new (sizeof (int));
        ::operator delete (p);
        {
            juce::CriticalSection lock;
            const juce::ScopedLock held (lock);
        }
        {
            const std::lock_guard<std::mutex> waited (contended); // held by the other thread for 50 ms
        }
        juce::WaitableEvent event;
        event.wait (1);
        int pipeEnds[2];
        if (::pipe (pipeEnds) == 0)
        {
            const char byte = 1;
            (void)!::write (pipeEnds[1], &byte, 1);
            ::close (pipeEnds[0]);
            ::close (pipeEnds[1]);
        }
        seen = scope.counted();
    }
    holder.join();

    EXPECT_GE (seen.allocations, 1);
    // At least two: the CriticalSection's ScopedLock and the contended std::mutex.
    EXPECT_GE (seen.locks, 2);
    EXPECT_GE (seen.futexWaits, 2) << "the contended lock and the event's timed wait";
    // Exactly one: the single byte written into the pipe.
    EXPECT_EQ (seen.writes, 1);
}

TEST (RealtimeSafetyTest, ProcessBlockNeitherAllocatesNorLocks)
{
    ZorvathAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    // Stereo is used for most blocks and mono for every 13th block. The 40000-sample buffer, far
    // past the 512 prepared, is used on every 50th block.
    juce::AudioBuffer<float> stereo (2, 512), mono (1, 512), oversized (2, 40000);
    juce::MidiBuffer midi;
    juce::Random random (5);
    AudioThreadCounters::Counts total;

    for (int block = 0; block < 300; ++block)
    {
        // Parameter and switch changes between blocks, as automation and the developer panel make.
        set (processor, ParameterIds::clipMode, static_cast<float> (block % 3));
        set (processor, ParameterIds::bassFrequency, 10.0f + 230.0f * random.nextFloat());
        set (processor, ParameterIds::mainDriveFrequency, 20.0f + 19980.0f * random.nextFloat());
        set (processor, ParameterIds::mainDriveQ, 100.0f * random.nextFloat());
        set (processor, ParameterIds::big, block % 5 == 0 ? 0.0f : 100.0f * random.nextFloat());
        set (processor, ParameterIds::bassDrive, 100.0f * random.nextFloat());
        set (processor, ParameterIds::bassAmplitude, 100.0f * random.nextFloat());
        set (processor, ParameterIds::mainDriveSaturation, 100.0f * random.nextFloat());
        set (processor, ParameterIds::msDelayForPhase, 6.0f * random.nextFloat());
        set (processor, ParameterIds::wetPolarity, static_cast<float> ((block / 4) % 2));
        set (processor, ParameterIds::globalMix, 100.0f * random.nextFloat());
        set (processor, ParameterIds::bypassOn, block % 11 == 0 ? 1.0f : 0.0f);
        set (processor, ParameterIds::trafoOn, static_cast<float> ((block / 3) % 2));
        processor.v3Enabled = (block / 5) % 2 == 0;
        processor.bassResoPostDrive = (block / 7) % 2 == 0;
        processor.gritFrequencyLimit = 60.0f + static_cast<float> (block % 200);

        // The oversized test comes first, so blocks 49, 99, 149, 199, 249 and 299 are oversized.
        // That includes 299, which is also a multiple of 13. Block 0 is mono.
        auto& buffer = block % 50 == 49 ? oversized : (block % 13 == 0 ? mono : stereo);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);

        {
            // The set() calls and the buffer filling above are outside the scope, so only
            // processBlock's own work is counted.
            Scope scope;
            processor.processBlock (buffer, midi);
            total += scope.counted();
        }
    }

    EXPECT_EQ (total.allocations, 0);
    EXPECT_EQ (total.locks, 0);
    EXPECT_EQ (total.futexWaits, 0);
    EXPECT_EQ (total.writes, 0);
    // 294 ordinary blocks count one meter update each, and the 6 oversized blocks count two each:
    // 294 + 12 = 306.
    EXPECT_EQ (processor.meterUpdateCount.load(), 300 + 6 * 1); // oversized blocks run as two passes
}
} // namespace
