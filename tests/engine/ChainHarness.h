/*
 * Engine tests build a ChainHarness, call prepare with a rate and block size before any process
 * call, and shape the sound through set in each parameter's own units. The chain and probe
 * accessors both reach into the one processor the harness owns. sineBuffer makes a repeatable test
 * signal, and allFinite checks that output holds no NaN or infinity.
 */
#pragma once

#include "engine/SignalChainProbe.h"
#include "engine/ZorvathAudioProcessor.h"

#include <cmath>
#include <memory>

// A processor prepared as a host would prepare it, with helpers to set parameters by plain value
// and to run buffers through processBlock.
struct ChainHarness
{
    std::unique_ptr<ZorvathAudioProcessor> processor = std::make_unique<ZorvathAudioProcessor>();
    juce::MidiBuffer midi;

    SignalChain& chain() { return processor->signalChain; }
    SignalChainProbe probe() { return SignalChainProbe (processor->signalChain); }

    void set (const char* id, float plainValue)
    {
        // The id must name a parameter in the processor's tree. The plain value is mapped through
        // that parameter's own range, so callers pass the units the parameter shows, not 0..1.
        auto* parameter = processor->valueTreeState.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void prepare (double sampleRate, int blockSize = 512)
    {
        // The rate and size are stored before prepareToPlay, so anything reading getSampleRate or
        // getBlockSize during preparation sees the values passed here.
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    // The buffer is processed in place, and the MIDI buffer stays empty.
    void process (juce::AudioBuffer<float>& buffer) { processor->processBlock (buffer, midi); }

    // Drive branches, grit, resonance and trafo all out of the way.
    void makeNearTransparent()
    {
        set (ParameterIds::big, 0.0f);
        set (ParameterIds::bassDriveAmount, 0.0f);
        set (ParameterIds::mainDriveAmount, 0.0f);
        set (ParameterIds::bassAmplitude, 0.0f);
        set (ParameterIds::trafoOn, 0.0f);
        set (ParameterIds::headroom, 0.5f);
    }
};

inline juce::AudioBuffer<float> sineBuffer (int channels, int samples, float amplitude = 0.5f,
                                            float step = 0.037f)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    // Each channel is shifted by 0.5 rad so the channels differ. With the default step of 0.037,
    // one period is 2π/0.037, about 170 samples.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (
                ch, i, amplitude * std::sin (step * static_cast<float> (i) + 0.5f * static_cast<float> (ch)));
    return buffer;
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    // Returns false at the first NaN or infinity found, in channel order.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
