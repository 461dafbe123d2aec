#pragma once

#include <cmath>
#include <cstddef>

// A fixed run of the processor: settings, input and block layout. The reference writer plays it
// through the product library at build time, the plug-in host test through the built binaries,
// and the two outputs must agree.
namespace HostReferenceRun
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 512;
inline constexpr int numBlocks = 8;
inline constexpr int numChannels = 2;
inline constexpr std::size_t numSamples = std::size_t (numBlocks) * numChannels * blockSize;

struct Setting
{
    const char* id;
    const char* name; // as hosts show it
    float normalised;
};

// Linear ranges at values whose plain form is exact, so that a VST3 host (which sets the
// normalised value) and an LV2 host (which sets the plain value) set the very same value. Every
// stage they switch on moves the output far from the input.
inline constexpr Setting settings[] = {
    {"inputGain", "Input", 0.625f},            // +6 dB
    {"bassDrive", "LOW Drive", 0.5f},          // 50 %
    {"bassAmplitude", "LOW Reso", 0.25f},      // 25 %
    {"big", "LOW Grit", 0.5f},                 // 50 %
    {"mainDriveSaturation", "HI Drive", 0.5f}, // 50 %
    {"clipMode", "Limiter Mode", 0.5f},        // SAFE
};

// A low tone for the LOW stages and a quieter high one for the HI band; sample counts from the
// start of the run.
inline float input (int channel, int sample)
{
    const double t = sample / sampleRate;
    const double twoPi = 6.283185307179586;
    return static_cast<float> (0.35 * std::sin (twoPi * 55.0 * t + 0.3 * channel) +
                               0.1 * std::sin (twoPi * 3100.0 * t));
}

// Position of one output sample in the reference file: block after block, channel after channel.
inline std::size_t indexOf (int block, int channel, int sample)
{
    return (std::size_t (block) * numChannels + std::size_t (channel)) * blockSize + std::size_t (sample);
}
} // namespace HostReferenceRun
