#include "engine/ZorvathAudioProcessor.h"

#include "editor/ZavezuvEditor.h"
#include "editor/ZorvathAudioProcessorEditor.h"
#include "engine/ParameterLayout.h"
#include "state/FactoryPresetInstaller.h"
#include "ui/toolkit/EmbeddedTypefaces.h"

ZorvathAudioProcessor::ZorvathAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "zorvathParams", createParameterLayout())
{
    setUpPresets();

    for (auto& slot : slots)
    {
        {
            const juce::ScopedLock state (stateLock);
            const juce::ScopedLock keys (slotKeyLock);
            slot.presetKey = StateSlot::defaultPresetKey;
        }
        slot.dirty = false;
        slot.hasBaseline = false;
        slot.dirtyMask = 0;
        for (auto& value : slot.baseline)
            value = 0.0f;
    }

    for (size_t i = 0; i < ParameterIds::numParameters; ++i)
        rawParameterValues[i] = valueTreeState.getRawParameterValue (ParameterIds::layoutOrder[i]);

    registerParameterListeners();

    for (auto& level : peakLevelDb)
        level = silenceDb;

    rtAsync.start (pollerPeriodMs);
}

ZorvathAudioProcessor::~ZorvathAudioProcessor()
{
    // Stop the poller first so no handleAsyncUpdate runs while the instance is torn down.
    rtAsync.stopAndClear();
    cancelPendingUpdate();
    changeNoticePending = false;

    for (const auto& id : trackedParameterIds)
        if (id.isNotEmpty())
            valueTreeState.removeParameterListener (id, this);
}

void ZorvathAudioProcessor::setUpPresets()
{
    auto store = std::make_unique<PresetStore> (valueTreeState, PresetStore::defaultPresetsRoot());
    setUpFactoryPresets (*store);
    presetStore = std::move (store);

    // Runs before the parameter listeners exist, so loading the default marks nothing modified.
    const auto defaultPreset = resolvePresetFile (*presetStore, StateSlot::defaultPresetKey);
    if (defaultPreset.existsAsFile())
        loadPresetFile (*presetStore, defaultPreset);
}

void ZorvathAudioProcessor::registerParameterListeners()
{
    // bypassOn is not tracked: it is never part of a slot and never marks one modified.
    for (size_t i = 0; i < ParameterIds::numTracked; ++i)
    {
        trackedParameterIds[i] = ParameterIds::trackedOrder[i];
        trackedParameters[i] = valueTreeState.getParameter (trackedParameterIds[i]);
        if (trackedParameters[i] != nullptr)
            valueTreeState.addParameterListener (trackedParameterIds[i], this);
    }
}

const juce::String ZorvathAudioProcessor::getName() const
{
    return "Zorvath";
}

void ZorvathAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const juce::ScopedLock state (stateLock);
    primeInactiveSlot();
    signalChain.prepare (sampleRate, maximumExpectedSamplesPerBlock);
}

void ZorvathAudioProcessor::releaseResources()
{
    cancelPendingUpdate();
    changeNoticePending = false;
}

void ZorvathAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    signalChain.process (buffer, getSampleRate());

    // Only a block with a signal wakes a sleeping meter: a host playing silence keeps it asleep.
    if (meterWakeArmed.load (std::memory_order_relaxed) && outputAboveSilence() && meterWakeArmed.exchange (false))
    {
        meterWakePending.store (true);
        rtAsync.request();
    }
}

double ZorvathAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool ZorvathAudioProcessor::acceptsMidi() const
{
    return false;
}

bool ZorvathAudioProcessor::producesMidi() const
{
    return false;
}

bool ZorvathAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* ZorvathAudioProcessor::createEditor()
{
    return new zixZavezuv::Editor (*this, std::make_unique<ZorvathAudioProcessorEditor> (*this), "Zorvath",
                                   makeMontserratMediumFont (18.0f));
}

bool ZorvathAudioProcessor::hasEditor() const
{
    return true;
}

int ZorvathAudioProcessor::getNumPrograms()
{
    return 1;
}

int ZorvathAudioProcessor::getCurrentProgram()
{
    return 0;
}

void ZorvathAudioProcessor::setCurrentProgram (int) {}

const juce::String ZorvathAudioProcessor::getProgramName (int index)
{
    // VST3 publishes the one program in a list, and validators refuse a program without a name.
    return index == 0 ? "Default" : juce::String();
}

void ZorvathAudioProcessor::changeProgramName (int, const juce::String&) {}

bool ZorvathAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.outputBuses.isEmpty())
        return false;

    const auto output = layouts.outputBuses.getReference (0);
    if (output.size() == 0 || output.size() > 2)
        return false;

    const auto input = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled()
                                                    : layouts.inputBuses.getReference (0);
    return input == output;
}

juce::AudioProcessorParameter* ZorvathAudioProcessor::getBypassParameter() const
{
    // JUCE 7's LV2 wrapper writes its "enabled" port into this parameter before every block,
    // which would lock the plug-in's own Bypass and its automation; LV2 hosts keep the port.
    if (wrapperType == wrapperType_LV2)
        return nullptr;

    // Elsewhere the host's bypass is bypassOn itself, with its click-free crossfade, rather than
    // a second "Bypass" that the wrapper would add and that would cut the audio over hard.
    return valueTreeState.getParameter (ParameterIds::bypassOn);
}
