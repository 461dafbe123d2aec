#include "AudioThreadCounters.h"
#include "common/MessageLoopPump.h"
#include "editor/ZavezuvEditor.h"
#include "editor/ZorvathAudioProcessorEditor.h"
#include "engine/ZorvathAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

// Host automation with the plug-in window open must cost the audio thread exactly what it costs
// with the window closed: the window follows its parameters from the message thread, so nothing
// it does may add a lock, an allocation or a wake-up of the message thread to the audio thread.
namespace
{
using AudioThreadCounters::Counts;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int automatedBlocks = 240;

// The value every parameter gets in a block: it moves in every block, booleans and choices flip
// between their states, and the same block always gets the same value.
float automatedValue (int block, int parameterIndex)
{
    const auto phase = (float)((block * 7 + parameterIndex * 3) % 40) / 40.0f;
    return 0.05f + 0.9f * phase;
}

// As the VST3 and LV2 wrappers deliver automation: on the audio thread, before the block,
// changing the value and telling the parameter's listeners without echoing it to the host.
void automateEveryParameter (ZorvathAudioProcessor& processor, int block)
{
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters.getUnchecked (i);
        const auto value = automatedValue (block, i);
        parameter->setValue (value);
        parameter->sendValueChangedMessageToListeners (value);
    }
}

// Plays the blocks at the pace of a real device on a thread of its own, while this thread runs
// the message loop, and returns what the audio thread did inside the blocks.
Counts playAutomatedBlocks (ZorvathAudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    Counts total;
    std::atomic<bool> finished{false};
    std::thread audioThread (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            juce::Random random (19);
            for (int block = 0; block < automatedBlocks; ++block)
            {
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, random.nextFloat() - 0.5f);

                {
                    AudioThreadCounters::Scope scope;
                    automateEveryParameter (processor, block);
                    processor.processBlock (buffer, midi);
                    total += scope.counted();
                }
                std::this_thread::sleep_for (
                    std::chrono::microseconds ((int)(1.0e6 * blockSize / sampleRate)));
            }
            finished = true;
        });

    while (!finished)
        pumpMessageLoop (5);
    audioThread.join();
    pumpMessageLoop (100);
    processor.releaseResources();
    return total;
}

void report (const char* window, const Counts& counts)
{
    std::printf ("window %s: per block %.2f locks, %.2f allocations, %.2f writes, %.2f futex waits\n", window,
                 (double)counts.locks / automatedBlocks, (double)counts.allocations / automatedBlocks,
                 (double)counts.writes / automatedBlocks, (double)counts.futexWaits / automatedBlocks);
}

TEST (OpenWindowRealtimeTest, AutomatingEveryParameterCostsTheAudioThreadNoMoreWithTheWindowOpen)
{
    Counts closed, open;
    {
        ZorvathAudioProcessor processor;
        closed = playAutomatedBlocks (processor);
    }

    {
        ZorvathAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
        auto* wrapper = dynamic_cast<zixZavezuv::Editor*> (window.get());
        ASSERT_NE (wrapper, nullptr);
        auto* editor = dynamic_cast<ZorvathAudioProcessorEditor*> (wrapper->getWrappedEditor());
        ASSERT_NE (editor, nullptr);

        window->setOpaque (true);
        window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window->setVisible (true);
        ASSERT_TRUE (pumpMessageLoopUntil ([&] { return window->isShowing(); }, 5000));

        open = playAutomatedBlocks (processor);

        // The window did follow the automation: the knob shows the last block's value.
        const auto& frequency = *processor.valueTreeState.getParameter (ParameterIds::bassFrequency);
        EXPECT_NEAR (frequency.convertTo0to1 ((float)editor->lowFrequencyKnob.getValue()),
                     frequency.getValue(), 1.0e-3f);
        EXPECT_EQ (editor->trafoButton.getToggleState(),
                   processor.valueTreeState.getParameter (ParameterIds::trafoOn)->getValue() >= 0.5f);

        window->removeFromDesktop();
    }

    report ("closed", closed);
    report ("open", open);

    EXPECT_EQ (closed.allocations, 0);
    EXPECT_EQ (closed.writes, 0);
    EXPECT_EQ (open.allocations, 0);
    EXPECT_EQ (open.writes, 0);
    EXPECT_EQ (open.locks, closed.locks);
    EXPECT_EQ (open.futexWaits, closed.futexWaits);
}
} // namespace
