/*
 * Drives LinearSmoother and juce::SmoothedValue with the same seeded random script of retargets,
 * skips, single steps and block reads. After every turn it compares the outputs, the current and
 * target values and the smoothing flag by their bit patterns. Block reads through takeNextValues
 * are checked against the same number of single getNextValue calls on the JUCE smoother.
 */
#include "engine/LinearSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
using JuceSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// Compares bit patterns, so -0.0f and 0.0f count as different, unlike with ==.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

// The chain's smoothers must give JUCE's values bit for bit: the same script of retargets, steps,
// skips and stretches of values runs through both, and every value is compared.
TEST (LinearSmootherTest, FollowsJuceSmoothedValueBitForBit)
{
    struct Case
    {
        double sampleRate;
        double rampSeconds;
        int stretch; // values taken per call of takeNextValues
    };
    const Case cases[] = {
        {44100.0, 0.023, 128}, {48000.0, 0.02, 17},   {96000.0, 0.01, 1},
        {44100.0, 0.0, 64},    {48000.0, 0.00002, 5}, // no ramp; a one-step ramp
    };

    for (const auto& c : cases)
    {
        JuceSmoother expected;
        LinearSmoother actual;
        expected.reset (c.sampleRate, c.rampSeconds);
        actual.reset (c.sampleRate, c.rampSeconds);

        // The same seed in every case, and every turn makes the same draws, so all cases follow
        // the same sequence of actions.
        std::mt19937 random (1234);
        std::uniform_real_distribution<float> value (-40.0f, 40.0f);
        // 0 retargets, 1 skips, 2 takes one value, and 3 to 5 read a stretch, so about half the
        // turns are block reads.
        std::uniform_int_distribution<int> action (0, 5);
        std::vector<float> stretch ((size_t)c.stretch);
        for (int turn = 0; turn < 4000; ++turn)
        {
            switch (action (random))
            {
                case 0:
                {
                    const float target = value (random);
                    expected.setTargetValue (target);
                    actual.setTargetValue (target);
                    break;
                }
                case 1:
                {
                    // Skip lengths cycle from 0 to 699, so skipping zero steps is included.
                    const int steps = turn % 700;
                    ASSERT_TRUE (sameBits (expected.skip (steps), actual.skip (steps))) << turn;
                    break;
                }
                case 2:
                    ASSERT_TRUE (sameBits (expected.getNextValue(), actual.getNextValue())) << turn;
                    break;
                default:
                    // One block call on our side against single steps on JUCE's side, so the block
                    // path must round exactly like stepping one sample at a time.
                    actual.takeNextValues (stretch.data(), c.stretch);
                    for (int i = 0; i < c.stretch; ++i)
                        ASSERT_TRUE (sameBits (expected.getNextValue(), stretch[(size_t)i]))
                            << c.sampleRate << " turn " << turn << " value " << i;
                    break;
            }
            ASSERT_EQ (expected.isSmoothing(), actual.isSmoothing()) << turn;
            ASSERT_TRUE (sameBits (expected.getCurrentValue(), actual.getCurrentValue())) << turn;
            ASSERT_TRUE (sameBits (expected.getTargetValue(), actual.getTargetValue())) << turn;
        }
    }
}
} // namespace
