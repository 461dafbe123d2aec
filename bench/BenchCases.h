#pragma once

#include "engine/ZorvathAudioProcessor.h"

#include <cmath>

// The parameter settings the benchmarks and the instruction-count driver run.
namespace BenchCases
{
inline void set (ZorvathAudioProcessor& p, const char* id, float plainValue)
{
    auto* parameter = p.valueTreeState.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

inline void everythingOn (ZorvathAudioProcessor& p)
{
    set (p, ParameterIds::big, 100.0f);
    set (p, ParameterIds::bassDrive, 100.0f);
    set (p, ParameterIds::bassAmplitude, 100.0f);
    set (p, ParameterIds::mainDriveSaturation, 100.0f);
    set (p, ParameterIds::clipMode, 2.0f);
    set (p, ParameterIds::msDelayForPhase, 3.0f);
    set (p, ParameterIds::wetPolarity, 1.0f);
    set (p, ParameterIds::globalMix, 50.0f);
    p.v3Enabled = true;
}

inline void everythingOff (ZorvathAudioProcessor& p)
{
    set (p, ParameterIds::trafoOn, 0.0f);
    set (p, ParameterIds::bassDriveAmount, 0.0f);
    set (p, ParameterIds::mainDriveAmount, 0.0f);
    set (p, ParameterIds::big, 0.0f);
    set (p, ParameterIds::bassAmplitude, 0.0f);
    set (p, ParameterIds::clipMode, 0.0f);
}

// The same stereo test signal for every run: two slightly offset sines at -10 dBFS.
inline void fillTestSignal (juce::AudioBuffer<float>& source)
{
    for (int ch = 0; ch < source.getNumChannels(); ++ch)
        for (int i = 0; i < source.getNumSamples(); ++i)
            source.setSample (ch, i, 0.3f * std::sin (0.031f * static_cast<float> (i + ch)));
}

// Sweeps both centre frequencies over 64 blocks.
inline void automateFrequencies (ZorvathAudioProcessor& p, int block)
{
    const float phase = static_cast<float> (block % 64) / 64.0f;
    set (p, ParameterIds::bassFrequency, 10.0f + 230.0f * phase);
    set (p, ParameterIds::mainDriveFrequency, 200.0f + 15000.0f * phase);
}

// Moves the headroom and the LOW drive over 64 blocks, so that gains ramp in every block. The
// drive stays at or below 12 dB, where the LOW band-pass's design does not depend on it.
inline void automateGains (ZorvathAudioProcessor& p, int block)
{
    const float phase = static_cast<float> (block % 64) / 64.0f;
    set (p, ParameterIds::headroom, 0.25f + 0.5f * phase);
    set (p, ParameterIds::bassDrive, 50.0f * phase);
}
} // namespace BenchCases
