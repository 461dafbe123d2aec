#pragma once

#include "engine/MessageThreadPoller.h"
#include "engine/ParameterIds.h"
#include "engine/SignalChain.h"
#include "state/PresetStore.h"
#include "state/StateSlot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// The root object of one plug-in instance: parameters, the two A/B slots, the signal chain,
// meters, developer tuning values, and the poller that turns change notices from any thread
// into message-thread work.
class ZorvathAudioProcessor : public juce::AudioProcessor,
                              public juce::ChangeBroadcaster,
                              public juce::AsyncUpdater,
                              public juce::AudioProcessorValueTreeState::Listener
{
public:
    ZorvathAudioProcessor();
    ~ZorvathAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    void handleAsyncUpdate() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // A/B slots, modified-state tracking and host state (defined under state/). Slot indices
    // below 1 select A, the others B. Slot operations take stateLock, then slotKeyLock for keys.
    void captureSlotState (juce::MemoryBlock& dest);
    void applySlotState (const juce::MemoryBlock& block);
    void switchToStateA();
    void switchToStateB();
    bool copyStateSlot (int from, int to);
    bool getStateSlotBlock (int slot, juce::MemoryBlock& out);
    void getSlotBaseline (int slot, std::vector<float>& out);
    bool storeStateSlotBlock (int slot, const juce::MemoryBlock& block);
    bool isValidStateBlock (const juce::MemoryBlock& block);
    void setSlotInfo (int slot, const juce::String& key, bool dirty, bool hasBaseline,
                      const std::vector<float>& baseline);
    void snapshotStateSlot (int slot);
    static void stripBypassAndActiveFlag (juce::ValueTree& tree);
    static void writeDefaultValuesIntoTree (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state);
    void primeInactiveSlot();
    void raiseChangeNotice() noexcept;
    int activeSlotIndex() const noexcept { return isStateA.load() ? 0 : 1; }
    static int slotIndex (int slot) noexcept { return slot < 1 ? 0 : 1; }

    static constexpr int pollerPeriodMs = 16;
    static constexpr float silenceDb = -100.0f;

    juce::AudioProcessorValueTreeState valueTreeState;
    std::atomic<bool> dirtyRecheckPending{false};
    Tovrin::rt::MessageThreadPoller rtAsync{[this] { handleAsyncUpdate(); }};
    std::array<std::atomic<float>*, ParameterIds::numParameters> rawParameterValues{};

    juce::CriticalSection stateLock;
    std::array<StateSlot, 2> slots; // index 0 is A, 1 is B
    std::atomic<bool> isStateA{true};
    std::atomic<int> uiShortcutsEnabled{1}; // bit 0: shortcuts on; bit 1: set by the user's preference
    bool slotsInitialised = false;
    std::unique_ptr<PresetStore> presetStore; // the editor keeps a plain pointer to it

    std::array<juce::String, ParameterIds::numTracked> trackedParameterIds;
    std::array<juce::RangedAudioParameter*, ParameterIds::numTracked> trackedParameters{};
    std::atomic<std::uint32_t> ignoreChangesUntilMs{0};
    std::atomic<bool> changeNoticePending{false};
    // Counts the host states restored: an open editor compares it with the count it last saw to
    // learn, from the change message, that slots and keys were replaced under it.
    std::atomic<std::uint32_t> restoredStateCount{0};
    juce::CriticalSection slotKeyLock; // taken only while holding stateLock

    std::array<std::atomic<float>, 2> peakLevelDb{silenceDb, silenceDb};
    // Any thread: whether the last block's peak on an output channel rose above silence.
    bool outputAboveSilence() const noexcept
    {
        return peakLevelDb[0].load (std::memory_order_relaxed) > silenceDb ||
               (getTotalNumOutputChannels() > 1 && peakLevelDb[1].load (std::memory_order_relaxed) > silenceDb);
    }
    std::atomic<int> meterUpdateCount{0};
    // The LED meter stops its timer while it shows silence and arms meterWakeArmed; the first
    // block with a level above silence disarms it and, through rtAsync, wakes the meters.
    std::atomic<bool> meterWakeArmed{false};
    std::atomic<bool> meterWakePending{false};
    juce::ChangeBroadcaster meterWake; // message thread: sent synchronously by handleAsyncUpdate

    // Developer panel: not saved, every instance starts from these values.
    std::atomic<bool> v3Enabled{false};
    std::atomic<float> gritDriveScale{100.0f};
    std::atomic<float> gritMixScale{100.0f};
    std::atomic<float> gritFrequencyLimit{180.0f};
    std::atomic<float> gritHighPassFactor{1.25f};
    std::atomic<float> gritLowPassFactor{6.5f};
    std::atomic<float> gritBias{0.18f};
    std::atomic<bool> bassResoPostDrive{true}; // saved with the host state

    // Filters, smoothers, mixer, phase delay, limiter and drift state; writes the meters above.
    SignalChain signalChain{SignalChain::Connections{
        rawParameterValues, SignalChain::plainDefaults (valueTreeState), gritDriveScale, gritMixScale,
        gritFrequencyLimit, gritHighPassFactor, gritLowPassFactor, gritBias, v3Enabled, bassResoPostDrive,
        peakLevelDb, meterUpdateCount}};

private:
    void setUpPresets();
    void registerParameterListeners();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvathAudioProcessor)
};
