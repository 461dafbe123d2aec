/*
 * A stereo-in, stereo-out processor that does no audio work and keeps no state. It exists only so
 * that the plug-in wrappers can open BareWindowEditor. Its MIDI, program and state members either
 * do nothing or return fixed answers, with a single program at index 0.
 */
#include "BareWindowProcessor.h"

#include "BareWindowEditor.h"

BareWindowProcessor::BareWindowProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

const juce::String BareWindowProcessor::getName() const
{
    return JucePlugin_Name;
}

void BareWindowProcessor::prepareToPlay (double, int) {}

void BareWindowProcessor::releaseResources() {}

// The buffer is left exactly as it arrives.
void BareWindowProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

double BareWindowProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool BareWindowProcessor::acceptsMidi() const
{
    return false;
}

bool BareWindowProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* BareWindowProcessor::createEditor()
{
    // Each call makes a new editor, which the caller then owns.
    return new BareWindowEditor (*this);
}

bool BareWindowProcessor::hasEditor() const
{
    return true;
}

int BareWindowProcessor::getNumPrograms()
{
    // One program is reported even though there is nothing to choose between, and it is always
    // program 0.
    return 1;
}

int BareWindowProcessor::getCurrentProgram()
{
    return 0;
}

void BareWindowProcessor::setCurrentProgram (int) {}

const juce::String BareWindowProcessor::getProgramName (int)
{
    return {};
}

void BareWindowProcessor::changeProgramName (int, const juce::String&) {}

void BareWindowProcessor::getStateInformation (juce::MemoryBlock&) {}

void BareWindowProcessor::setStateInformation (const void*, int) {}

// The wrappers' entry point.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BareWindowProcessor();
}
