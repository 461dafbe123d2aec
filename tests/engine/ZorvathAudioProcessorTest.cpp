/*
 * Checks ZorvathAudioProcessor as a host sees it: the bus layouts it accepts, the parameter it
 * offers as host bypass under each wrapper, the state of a fresh instance, and how parameter
 * changes reach the message thread. The last two tests follow one path. A tracked parameter change
 * sets dirtyRecheckPending and requests rtAsync, and a pending change notice becomes one change
 * message to listeners once the message loop runs.
 */
#include "engine/ZorvathAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// Only matching mono or stereo input and output buses are accepted. Mixed widths, more channels,
// and disabled or missing buses all fail.
TEST (ZorvathAudioProcessorTest, BusLayoutRule)
{
    struct Case
    {
        const char* what;
        std::vector<Set> inputs;
        std::vector<Set> outputs;
        bool accepted;
    };
    const Case cases[] = {
        {"mono to mono", {Set::mono()}, {Set::mono()}, true},
        {"stereo to stereo", {Set::stereo()}, {Set::stereo()}, true},
        {"mono to stereo", {Set::mono()}, {Set::stereo()}, false},
        {"stereo to mono", {Set::stereo()}, {Set::mono()}, false},
        {"three channels", {Set::createLCR()}, {Set::createLCR()}, false},
        {"quadraphonic", {Set::quadraphonic()}, {Set::quadraphonic()}, false},
        {"disabled input", {Set::disabled()}, {Set::stereo()}, false},
        {"no input bus", {}, {Set::stereo()}, false},
        {"no output bus", {Set::stereo()}, {}, false},
        {"disabled output", {Set::disabled()}, {Set::disabled()}, false},
        {"discrete two against stereo", {Set::discreteChannels (2)}, {Set::stereo()}, false},
    };

    ZorvathAudioProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (const auto& set : c.inputs)
            layout.inputBuses.add (set);
        for (const auto& set : c.outputs)
            layout.outputBuses.add (set);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted) << c.what;
    }
}

// Hosts' bypass buttons drive bypassOn, except under JUCE 7's LV2 wrapper, which would force the
// parameter to its "enabled" port before every block.
TEST (ZorvathAudioProcessorTest, HostBypassIsBypassOnExceptUnderLv2)
{
    using Wrapper = juce::AudioProcessor::WrapperType;
    const Wrapper cases[] = {
        juce::AudioProcessor::wrapperType_Undefined, juce::AudioProcessor::wrapperType_VST3,
        juce::AudioProcessor::wrapperType_AudioUnit, juce::AudioProcessor::wrapperType_LV2};
    for (const auto wrapper : cases)
    {
        // The wrapper type is taken when an instance is built, so it is set just before
        // construction and restored to undefined right after, leaving later instances unaffected.
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        ZorvathAudioProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        // Under LV2 there must be no host bypass parameter; under the other wrappers it is the
        // bypassOn parameter itself.
        auto* expected = wrapper == juce::AudioProcessor::wrapperType_LV2
                             ? nullptr
                             : processor.valueTreeState.getParameter (ParameterIds::bypassOn);
        EXPECT_EQ (processor.getBypassParameter(), expected) << (int)wrapper;
    }
}

TEST (ZorvathAudioProcessorTest, FreshInstanceState)
{
    ZorvathAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Zorvath");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // Only program 0 exists. Index 7 has an empty name, and setCurrentProgram (3) leaves the
    // current program at 0.
    EXPECT_TRUE (processor.getProgramName (7).isEmpty());

    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);

    // Every slot starts on the default preset key, with no baseline, nothing dirty and an empty
    // state block.
    for (const auto& slot : processor.slots)
    {
        EXPECT_EQ (slot.presetKey, "Factory/Default");
        EXPECT_FALSE (slot.hasBaseline.load());
        EXPECT_FALSE (slot.dirty.load());
        EXPECT_EQ (slot.dirtyMask.load(), 0u);
        EXPECT_TRUE (slot.stateBlock.isEmpty());
    }
    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_EQ (processor.uiShortcutsEnabled.load(), 1);
    EXPECT_EQ (processor.peakLevelDb[0].load(), -100.0f);
    EXPECT_EQ (processor.peakLevelDb[1].load(), -100.0f);
    EXPECT_EQ (processor.meterUpdateCount.load(), 0);
    EXPECT_TRUE (processor.bassResoPostDrive.load());
    EXPECT_FALSE (processor.v3Enabled.load());

    // Tracked parameters follow ParameterIds::trackedOrder, and each pointer must resolve to the
    // parameter with that same ID.
    for (size_t i = 0; i < ParameterIds::numTracked; ++i)
    {
        EXPECT_EQ (processor.trackedParameterIds[i], ParameterIds::trackedOrder[i]);
        ASSERT_NE (processor.trackedParameters[i], nullptr);
        EXPECT_EQ (processor.trackedParameters[i]->paramID, processor.trackedParameterIds[i]);
    }
}

TEST (ZorvathAudioProcessorTest, TrackedParameterChangesReachThePollerButBypassDoesNot)
{
    ZorvathAudioProcessor processor;

    // Changing bypassOn must neither flag a dirty recheck nor queue rtAsync; a change to bassDrive
    // must do both.
    processor.valueTreeState.getParameter ("bypassOn")->setValueNotifyingHost (1.0f);
    EXPECT_FALSE (processor.dirtyRecheckPending.load());
    EXPECT_FALSE (processor.rtAsync.isPending());

    processor.valueTreeState.getParameter ("bassDrive")->setValueNotifyingHost (0.3f);
    EXPECT_TRUE (processor.dirtyRecheckPending.load());
    EXPECT_TRUE (processor.rtAsync.isPending());
}

TEST (ZorvathAudioProcessorTest, APendingChangeNoticeSendsOneChangeMessage)
{
    ZorvathAudioProcessor processor;
    int changeMessages = 0;

    // Counter bumps the caller's integer through a reference, so the count can be read after the
    // loop.
    struct Counter : juce::ChangeListener
    {
        explicit Counter (int& countToBump) : count (countToBump) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int& count;
    } counter (changeMessages);

    processor.addChangeListener (&counter);
    processor.changeNoticePending = true;
    // Five requests with a notice pending must collapse into a single change message once the loop
    // runs for 150 ms.
    for (int i = 0; i < 5; ++i)
        processor.rtAsync.request();

    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    EXPECT_EQ (changeMessages, 1);
    processor.removeChangeListener (&counter);
}
} // namespace
