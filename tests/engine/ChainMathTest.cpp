/*
 * Pins the pure math under the signal chain to worked numbers: the parameter curves, the grit
 * fade, the limiter's per-sample step and release, the per-input tolerances that decide when
 * filter coefficients are recomputed, float-safe filter design, the stereo biquad against JUCE's
 * IIR filter, and the precise tanh with its vectorised runs. Each test calls free functions or
 * small types directly, with no processor, so a failure points at one formula.
 */
#include "engine/ChainMathDetail.h"
#include "engine/FilterDesign.h"
#include "engine/FilterPair.h"
#include "engine/PreciseTanhDetail.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
using namespace ChainMath;

TEST (ChainMathTest, TargetCurvesHitTheirAnchorPoints)
{
    struct Case
    {
        const char* what;
        float value;
        float expected;
    };
    // In every headroom case shown, the post gain is the negative of the pre gain. The phase delay
    // is milliseconds times rate: 0.006 × 44100 = 264.6 samples, just under the maximum of 265. At
    // 48 kHz, 288 samples is cut to the 200 given, and a negative time gives 0.
    const Case cases[] = {
        {"headroom 0 pre-gain", headroomGains (0.0f).preDb, 24.0f},
        {"headroom 0 post-gain", headroomGains (0.0f).postDb, -24.0f},
        {"headroom 0.5 pre-gain", headroomGains (0.5f).preDb, -12.0f},
        {"headroom 0.5 post-gain", headroomGains (0.5f).postDb, 12.0f},
        {"headroom 1 pre-gain", headroomGains (1.0f).preDb, -36.0f},
        {"headroom 0.75 pre and post cancel", headroomGains (0.75f).preDb + headroomGains (0.75f).postDb,
         0.0f},
        {"LOW drive half-way", lowDriveDb (50.0f), 12.0f},
        {"LOW drive full", lowDriveDb (100.0f), 42.0f},
        {"LOW make-up full", lowCompDb (100.0f), -9.0f},
        {"HI drive half-way", hiDriveDb (50.0f), 16.0f},
        {"HI drive full", hiDriveDb (100.0f), 54.0f},
        {"HI make-up full", hiCompDb (100.0f), -12.0f},
        {"HI width 0 is narrow", hiQ (0.0f), 2.3f},
        {"HI width 50", hiQ (50.0f), 0.707f},
        {"HI width 100 is wide", hiQ (100.0f), 0.23f},
        {"resonance Q at 0", resoQ (0.0f), 0.707f},
        {"resonance Q at 100", resoQ (100.0f), 7.07f},
        {"resonance peak at 100", resoPeakGainDb (100.0f), 6.0f},
        {"resonance make-up at 100", resoCompDb (100.0f), -2.0f},
        {"6 ms at 44.1 kHz in samples", phaseDelaySamples (6.0f, 44100.0f, 265), 264.6f},
        {"delay limited to the maximum", phaseDelaySamples (6.0f, 48000.0f, 200), 200.0f},
        {"negative delay", phaseDelaySamples (-1.0f, 48000.0f, 288), 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.value, c.expected, 1.0e-4f) << c.what;
}

TEST (ChainMathTest, GritCurves)
{
    struct Case
    {
        const char* what;
        float value;
        float expected;
    };
    // With a limit of 180 Hz the fade is 1 at 50 Hz, 0.5 at 210 and 0 at 240, a 60 Hz ramp above
    // the limit. A higher limit keeps 240 Hz at full strength. The amount at 210 Hz is the full
    // 1.1 halved by that fade, and the centre is held between 10 Hz and the limit.
    const Case cases[] = {
        {"fade at 50 Hz", gritFade (50.0f, 180.0f), 1.0f},
        {"fade at 210 Hz", gritFade (210.0f, 180.0f), 0.5f},
        {"fade at 240 Hz", gritFade (240.0f, 180.0f), 0.0f},
        {"limit 240: fade at 240 Hz", gritFade (240.0f, 240.0f), 1.0f},
        {"limit 300: fade at 240 Hz", gritFade (240.0f, 300.0f), 1.0f},
        {"drive at 50 %", gritDriveDb (1.0f, 0.5f), 9.0f},
        {"drive at 100 %", gritDriveDb (1.0f, 1.0f), 22.0f},
        {"amount at 50 %", gritAmount (0.5f, 1.0f, 50.0f, 180.0f), 0.5131f},
        {"amount at 100 %", gritAmount (1.0f, 1.0f, 50.0f, 180.0f), 1.1f},
        {"amount faded at 210 Hz", gritAmount (1.0f, 1.0f, 210.0f, 180.0f), 0.55f},
        {"centre at 50 Hz", gritCentre (50.0f, 180.0f, 48000.0f), 50.0f},
        {"centre at 240 Hz", gritCentre (240.0f, 180.0f, 48000.0f), 180.0f},
        {"centre below 10 Hz", gritCentre (5.0f, 180.0f, 48000.0f), 10.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.value, c.expected, 1.0e-4f) << c.what;
}

TEST (ChainMathTest, LimiterStep)
{
    const float release = limiterReleaseCoefficient (1, 44100.0f);
    float gain = 1.0f;
    // The 2.0 peak is brought down to the threshold in one sample, so the gain becomes threshold /
    // 2 = 0.4994247.
    EXPECT_NEAR (limitSample (2.0f, gain, 1.0f, release), 0.9988494f, 1.0e-6f);
    EXPECT_NEAR (gain, 0.4994247f, 1.0e-7f);

    // The following samples recover with the release coefficient.
    const float before = gain;
    limitSample (0.1f, gain, 1.0f, release);
    // A sample under the threshold lets the gain move one step of the one-pole release back toward
    // 1.
    EXPECT_FLOAT_EQ (gain, release * before + (1.0f - release) * 1.0f);

    // Engagement 0 leaves the sample alone; constants are the float values of -0.01 and -0.003 dB.
    float idle = 1.0f;
    EXPECT_EQ (limitSample (2.0f, idle, 0.0f, release), 2.0f);
    EXPECT_EQ (limiterThreshold, static_cast<float> (std::pow (10.0, -0.01 / 20.0)));
    EXPECT_EQ (limiterCeiling, static_cast<float> (std::pow (10.0, -0.003 / 20.0)));
}

// Seed 7 makes the 100000 levels between -40 and 40 repeat on every run. The ceiling (-0.003 dB)
// sits above the threshold (-0.01 dB), leaving the limiter that much room.
TEST (ChainMathTest, LimiterNeverExceedsTheCeilingWhenEngaged)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> level (-40.0f, 40.0f);
    const float release = limiterReleaseCoefficient (2, 48000.0f);
    float gain = 1.0f;
    for (int i = 0; i < 100000; ++i)
        ASSERT_LE (std::abs (limitSample (level (random), gain, 1.0f, release)), limiterCeiling);
}

TEST (ChainMathTest, LimiterReleaseCoefficients)
{
    struct Case
    {
        int mode;
        float rate;
        float expected;
    };
    // Mode 0 gives the same coefficient as mode 1, and mode 2 releases faster (a smaller
    // coefficient). At a higher rate each coefficient moves closer to 1.
    const Case cases[] = {
        {1, 44100.0f, 0.9998488f}, {2, 44100.0f, 0.9977350f}, {1, 48000.0f, 0.9998611f},
        {2, 48000.0f, 0.9979188f}, {0, 44100.0f, 0.9998488f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (limiterReleaseCoefficient (c.mode, c.rate), c.expected, 1.0e-7f)
            << c.mode << " " << c.rate;
}

TEST (ChainMathTest, CoefficientChangeTest)
{
    CoefficientInputs stored{48000.0f, 50.0f, 0.0f, 0.707f, 0.0f, 2000.0f, 0.707f, 0.0f, 180.0f, 1.25f, 6.5f};
    EXPECT_FALSE (coefficientInputsChanged (stored, stored));

    struct Case
    {
        CoefficientInput input;
        float delta;
        bool changed;
    };
    // Each input has its own tolerance, placed between the two deltas of its pair. For example, hi
    // Q changes count only somewhere between 0.004 and 0.006, and the sample rate between 0.4 and
    // 0.6.
    const Case cases[] = {
        {inHiQ, 0.004f, false},
        {inHiQ, 0.006f, true},
        {inSampleRate, 0.4f, false},
        {inSampleRate, 0.6f, true},
        {inLowFrequency, 0.04f, false},
        {inLowFrequency, 0.06f, true},
        {inHiFrequency, 0.09f, false},
        {inHiFrequency, 0.2f, true},
        {inGritLowPassFactor, 0.0004f, false},
        {inGritLowPassFactor, 0.0006f, true},
    };
    for (const auto& c : cases)
    {
        auto next = stored;
        next[c.input] += c.delta;
        EXPECT_EQ (coefficientInputsChanged (stored, next), c.changed) << c.input << " by " << c.delta;
    }

    // A NaN compares false with everything, so this case requires the check to report a change
    // rather than treat NaN as lying within tolerance.
    auto poisoned = stored;
    poisoned[inResoQ] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (coefficientInputsChanged (poisoned, stored));
}

TEST (FilterDesignTest, RoundingThatWouldLeaveTheUnitCircleIsPulledBack)
{
    // Poles a hair inside the circle in double precision land on it once rounded to float.
    const FilterDesign::Design onTheEdge{1.0, 0.0, 0.0, 1.0, -1.99999999, 0.999999999};
    EXPECT_TRUE (FilterDesign::isStable (onTheEdge[4], onTheEdge[5]));
    EXPECT_FALSE (
        FilterDesign::isStable (static_cast<float> (onTheEdge[4]), static_cast<float> (onTheEdge[5])));

    // The float copy keeps the normalising coefficient at exactly 1 while its feedback pair is
    // moved back inside the circle.
    const auto stored = FilterDesign::toStableFloat (onTheEdge);
    EXPECT_TRUE (FilterDesign::isStable (stored[4], stored[5]));
    EXPECT_EQ (stored[3], 1.0f);
}

TEST (FilterPairTest, MatchesJuceFilterSampleForSample)
{
    auto set = FilterDesign::create (FilterDesign::peak (48000.0, 120.0, 1.0, 2.0));
    FilterPair pair;
    pair.setCoefficients (set);
    juce::dsp::IIR::Filter<float> left (set), right (set);

    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    // ASSERT_EQ demands bitwise equality, so the pair must do its arithmetic in the same order as
    // JUCE's filter. Lanes 2 and 3 are fed zeros.
    for (int i = 0; i < 4096; ++i)
    {
        const float l = noise (random);
        const float r = noise (random);
        const auto y = pair.biquad.process (FilterPair::Stereo{l, r, 0.0f, 0.0f});
        ASSERT_EQ (y[0], left.processSample (l)) << i;
        ASSERT_EQ (y[1], right.processSample (r)) << i;
    }

    // Mono processing runs channel 0 only.
    const auto channel1 = pair.biquad.s1[1];
    pair.biquad.process (0.5f);
    EXPECT_EQ (pair.biquad.s1[1], channel1);
}

TEST (PreciseTanhTest, IsTheNearestFloatToTheTrueValue)
{
    int mismatches = 0;
    // Walks positive finite float bit patterns below infinity (0x7f800000) in steps of 4099, about
    // 522 thousand values, each with its negation. Each result must equal the double tanh rounded
    // to float.
    for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 4099)
    {
        float x;
        std::memcpy (&x, &bits, sizeof (x));
        for (const float v : {x, -x})
            if (Tovrin::dsp::tanh (v) != static_cast<float> (std::tanh (static_cast<double> (v))))
                ++mismatches;
    }
    EXPECT_EQ (mismatches, 0);

    // The run functions (four lanes where the processor has them) agree with the single call.
    std::vector<float> run;
    for (float x = -12.0f; x < 12.0f; x += 0.01234f)
        run.push_back (x);
    run.push_back (1.0e-20f); // an odd count exercises the tail
    auto expected = run;
    Tovrin::dsp::tanhInPlace (run.data(), static_cast<int> (run.size()));
    std::vector<Tovrin::dsp::Float4> frames;
    // Consecutive values fill lanes 0 and 1, and lanes 2 and 3 are seeded with 7. The check below
    // expects lane 2 to come back as 0, not tanh(7). A final unpaired value has no frame and is
    // checked only against the single-call run.
    for (size_t i = 0; i + 1 < expected.size(); i += 2)
        frames.push_back (Tovrin::dsp::Float4{expected[i], expected[i + 1], 7.0f, 7.0f});
    Tovrin::dsp::tanhOfStereoFrames (frames.data(), static_cast<int> (frames.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const float exact = static_cast<float> (std::tanh (static_cast<double> (expected[i])));
        ASSERT_EQ (run[i], exact) << expected[i];
        if (i / 2 < frames.size())
        {
            ASSERT_EQ (frames[i / 2][i % 2], exact) << expected[i];
            ASSERT_EQ (frames[i / 2][2], 0.0f);
        }
    }

    // The two-lane call matches the scalar call, and tanh is odd. Saturation is exact: infinity
    // gives 1 and -1e30 gives -1.
    const auto pair = Tovrin::dsp::tanh (Tovrin::dsp::Float2{0.5f, -3.0f});
    EXPECT_EQ (pair[0], Tovrin::dsp::tanh (0.5f));
    EXPECT_EQ (pair[1], -Tovrin::dsp::tanh (3.0f));
    EXPECT_EQ (Tovrin::dsp::tanh (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (Tovrin::dsp::tanh (-1.0e30f), -1.0f);
}
} // namespace
