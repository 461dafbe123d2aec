/*
 * Runs the processing chain on a fixed, generated input split into blocks and hashes every output
 * sample with FNV-1a, so each test pins one 64-bit value. runChain calls the hook once with -1
 * before prepare and then once per block, before that block is filled and processed, so a setting
 * made there first acts on that block. The input depends only on the channel and the absolute
 * sample position, so runs with different block splits are fed the same signal. The hash state
 * runs across all blocks, so the block order and the channel order both count.
 */
#include "ChainHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// The chain's output, bit for bit, for a few fixed runs. The fingerprints were taken from the
// sample-by-sample chain; an optimisation that changes a single bit of any output sample fails
// here.
namespace
{
// FNV-1a over the bit patterns of the samples.
struct Fingerprint
{
    // The FNV-1a 64-bit offset basis. The state is never reset between add calls, so one value
    // covers the whole run in order.
    std::uint64_t value = 14695981039346656037ull;

    void add (const juce::AudioBuffer<float>& buffer)
    {
        // Channel-major within each block: all of channel 0, then channel 1. Swapping the loops
        // would change every fingerprint even for identical audio.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                std::uint32_t bits;
                const float sample = buffer.getSample (ch, i);
                // Copying the bits rather than converting the value means -0.0f and 0.0f hash
                // differently. Any NaN payload also enters the hash unchanged.
                std::memcpy (&bits, &sample, sizeof bits);
                // Bytes go in least significant first, each xored in and then multiplied by the
                // FNV-1a 64-bit prime.
                for (int byte = 0; byte < 4; ++byte)
                {
                    value ^= (bits >> (8 * byte)) & 0xFFu;
                    value *= 1099511628211ull;
                }
            }
    }
};

// A sine with a little deterministic noise, loud enough in places to reach the limiter.
float inputSample (int channel, long index)
{
    const auto noise =
        static_cast<std::uint32_t> (index * 2654435761u + static_cast<std::uint32_t> (channel) * 40503u);
    // The top 24 bits of the 32-bit hash, divided by 2^24, give [0, 1). Subtracting 0.5 gives
    // [-0.5, 0.5), so after the 0.05 below the jitter stays within ±0.025.
    const float jitter = static_cast<float> (noise >> 8) / 16777216.0f - 0.5f;
    // Integer division makes 2000-sample stretches. Indices 0-1999 and 2000-3999 are quiet (0.4),
    // and 4000-5999 is loud (1.6). For example, index 4500 gives 4500 / 2000 = 2, which selects
    // 1.6.
    const float swell = (index / 2000) % 3 == 2 ? 1.6f : 0.4f;
    return swell * std::sin (0.021f * static_cast<float> (index) + 0.7f * static_cast<float> (channel)) +
           0.05f * jitter;
}

using BlockHook = std::function<void (ChainHarness&, int block)>;

// Returns the fingerprint of every processed output sample of the run.
std::uint64_t runChain (double sampleRate, int channels, const std::vector<int>& blockSizes,
                        const BlockHook& beforeBlock)
{
    ChainHarness h;
    // Block -1 lets a test set parameters and processor fields before prepare, so they are in
    // place from the first sample on.
    beforeBlock (h, -1);
    // 512 is the largest block size; both block lists stay at or under it.
    h.prepare (sampleRate, 512);

    Fingerprint fingerprint;
    // The position runs on across blocks, so the input is one continuous signal however the blocks
    // are cut.
    long position = 0;
    for (int block = 0; block < static_cast<int> (blockSizes.size()); ++block)
    {
        beforeBlock (h, block);
        // Each block gets a new buffer of exactly its own length, so no samples carry over from
        // the previous block.
        juce::AudioBuffer<float> buffer (channels, blockSizes[(size_t)block]);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, inputSample (ch, position + i));
        position += buffer.getNumSamples();

        // Processing is in place, so the buffer that gets hashed holds the chain's output.
        h.process (buffer);
        fingerprint.add (buffer);
    }
    return fingerprint.value;
}

std::vector<int> evenBlocks (int count)
{
    // 24 blocks of 512 make 12288 samples. These reach the loud 4000-5999 stretch and the later
    // ones.
    return std::vector<int> ((size_t)count, 512);
}

std::vector<int> unevenBlocks()
{
    // Twenty sizes, among them 1, 2 and 5, totalling 5503 samples. The run therefore ends inside
    // the first loud stretch, which starts at sample 4000.
    return {512, 37, 500, 1, 64, 300, 512, 17, 129, 512, 256, 33, 480, 512, 2, 511, 96, 512, 5, 512};
}

void everythingOn (ChainHarness& h)
{
    // Values are plain parameter units. clipMode 2 is the mode whose text is AGGRO, and v3Enabled
    // is set on the processor directly rather than through a parameter.
    h.set (ParameterIds::big, 100.0f);
    h.set (ParameterIds::bassDrive, 100.0f);
    h.set (ParameterIds::bassAmplitude, 100.0f);
    h.set (ParameterIds::mainDriveSaturation, 100.0f);
    h.set (ParameterIds::clipMode, 2.0f);
    h.set (ParameterIds::msDelayForPhase, 3.0f);
    h.set (ParameterIds::wetPolarity, 1.0f);
    h.set (ParameterIds::globalMix, 50.0f);
    h.processor->v3Enabled = true;
}
} // namespace

TEST (ChainOutputFingerprintTest, DefaultPreset)
{
    EXPECT_EQ (runChain (48000.0, 2, evenBlocks (24), [] (ChainHarness&, int) {}), 0x19762eb51c0cc75dull);
}

TEST (ChainOutputFingerprintTest, EverythingOn)
{
    const auto hook = [] (ChainHarness& h, int block)
    {
        // Only at -1, so the settings are made before prepare and never change during the run.
        if (block == -1)
            everythingOn (h);
    };
    EXPECT_EQ (runChain (48000.0, 2, unevenBlocks(), hook), 0x25b6ca01ad4b1139ull);
}

TEST (ChainOutputFingerprintTest, EverythingOff)
{
    const auto hook = [] (ChainHarness& h, int block)
    {
        if (block == -1)
        {
            h.makeNearTransparent();
            // clipMode 0 is the mode whose text is OFF.
            h.set (ParameterIds::clipMode, 0.0f);
        }
    };
    EXPECT_EQ (runChain (48000.0, 2, unevenBlocks(), hook), 0x4341f58fc73256eeull);
}

TEST (ChainOutputFingerprintTest, FrequenciesAutomated)
{
    const auto hook = [] (ChainHarness& h, int block)
    {
        // A sawtooth over blocks. Block -1 gives phase 0 (10 Hz and 200 Hz), block 0 gives 1/8
        // (38.75 Hz and 2075 Hz), block 6 gives 7/8 (211.25 Hz and 13325 Hz), and block 7 wraps
        // back to 0.
        const float phase = static_cast<float> ((block + 1) % 8) / 8.0f;
        h.set (ParameterIds::bassFrequency, 10.0f + 230.0f * phase);
        h.set (ParameterIds::mainDriveFrequency, 200.0f + 15000.0f * phase);
        // Set once at block 6 and kept for the rest of the run.
        if (block == 6)
            h.set (ParameterIds::big, 40.0f);
    };
    EXPECT_EQ (runChain (48000.0, 2, unevenBlocks(), hook), 0x3518281569d7224dull);
}

TEST (ChainOutputFingerprintTest, MonoDefaultAt44100)
{
    EXPECT_EQ (runChain (44100.0, 1, unevenBlocks(), [] (ChainHarness&, int) {}), 0x6622613c7e37bca4ull);
}

// Stages switched and ramped on and off mid-run, so that amounts cross the activity threshold
// inside blocks, with the resonance before the drive.
TEST (ChainOutputFingerprintTest, StagesRampingOnAndOff)
{
    const auto hook = [] (ChainHarness& h, int block)
    {
        // Each case acts just before its block is processed, and a change holds for all later
        // blocks until another case changes it again.
        switch (block)
        {
            case -1:
                // Set before prepare and switched back at block 14, so both orders of resonance
                // and drive appear in one run.
                h.processor->bassResoPostDrive = false;
                break;
            case 1:
                h.set (ParameterIds::trafoOn, 0.0f);
                break;
            case 2:
                h.set (ParameterIds::big, 60.0f);
                break;
            case 3:
                h.set (ParameterIds::bassDriveAmount, 0.0f);
                break;
            case 5:
                h.set (ParameterIds::mainDriveAmount, 0.0f);
                break;
            case 7:
                h.set (ParameterIds::headroom, 0.2f);
                break;
            case 8:
                h.set (ParameterIds::bassDriveAmount, 0.7f);
                // Written straight to processor fields, not through parameters.
                h.processor->gritBias = 0.4f;
                h.processor->gritDriveScale = 150.0f;
                break;
            case 9:
                h.set (ParameterIds::big, 0.0f);
                break;
            case 10:
                h.set (ParameterIds::trafoOn, 1.0f);
                break;
            case 11:
                h.set (ParameterIds::mainDriveAmount, 0.5f);
                h.set (ParameterIds::wetPolarity, 1.0f);
                break;
            case 12:
                h.set (ParameterIds::globalMix, 30.0f);
                break;
            case 13:
                h.set (ParameterIds::clipMode, 1.0f);
                h.set (ParameterIds::mainDriveSaturation, 70.0f);
                break;
            case 14:
                h.processor->bassResoPostDrive = true;
                break;
            case 15:
                h.set (ParameterIds::bassAmplitude, 80.0f);
                h.set (ParameterIds::inputGain, 6.0f);
                break;
            case 17:
                h.set (ParameterIds::outputGain, -3.0f);
                break;
            default:
                break;
        }
    };
    EXPECT_EQ (runChain (48000.0, 2, unevenBlocks(), hook), 0x3caa50f6485fbd82ull);
}

TEST (ChainOutputFingerprintTest, MonoEverythingOnAt96000)
{
    const auto hook = [] (ChainHarness& h, int block)
    {
        if (block == -1)
            everythingOn (h);
        if (block == 4)
            h.set (ParameterIds::bassFrequency, 150.0f);
    };
    // Mono at 96 kHz with every stage on, and a single frequency change before block 4.
    EXPECT_EQ (runChain (96000.0, 1, unevenBlocks(), hook), 0x79759addd6f24b56ull);
}
