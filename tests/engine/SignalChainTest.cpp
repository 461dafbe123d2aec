/*
 * Exercises the signal chain through ChainHarness. The harness sets parameters, prepares the
 * processor and feeds it buffers, while probe() reads internal state such as smoothers,
 * coefficient sets, biquad states, redesign counters and drift phases. Preparation tests check
 * sizes, ramp lengths and filter designs straight after prepare. Process tests run blocks and
 * compare the output with an untouched copy, a second harness prepared the same way, a reference
 * filter, or the stage written out by hand. Parameters are normally set before prepare; the tests
 * that set a value afterwards are the ones that watch ramps and redesigns.
 */
#include "ChainHarness.h"

#include "engine/DriftNoiseTables.h"
#include "engine/FilterDesign.h"
#include "engine/PreciseTanhDetail.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
using namespace ParameterIds;
using Chain = SignalChain;

//==============================================================================
TEST (SignalChainPreparationTest, BlockCapacity)
{
    // The capacity never falls below 32768 samples and follows the host block above that: a
    // 512-sample host block still gets 32768, a 65536-sample one gets 65536.
    const std::pair<int, int> cases[]{{512, 32768}, {32768, 32768}, {65536, 65536}};
    for (const auto& [hostBlock, capacity] : cases)
    {
        ChainHarness h;
        h.prepare (48000.0, hostBlock);
        EXPECT_EQ (h.probe().blockCapacity(), capacity) << hostBlock;
    }
}

TEST (SignalChainPreparationTest, RampLengths)
{
    struct Case
    {
        double rate;
        Chain::SmootherId smoother;
        int samples;
    };
    // Expected ramp lengths in samples. The polarity ramp is 50 ms at both rates (0.05 × 44100 =
    // 2205, 0.05 × 48000 = 2400), and the trafo ramp scales with the rate from 440 to 479.
    const Case cases[]{
        {44100.0, Chain::inputGainSmoother, 1014},      {44100.0, Chain::gritDriveScaleSmoother, 881},
        {44100.0, Chain::trafoSmoother, 440},           {44100.0, Chain::polaritySmoother, 2205},
        {48000.0, Chain::lowFrequencySmoother, 1104},   {48000.0, Chain::gritBiasSmoother, 959},
        {48000.0, Chain::trafoSmoother, 479},           {48000.0, Chain::polaritySmoother, 2400},
        {48000.0, Chain::limiterReleaseSmoother, 1104},
    };
    for (const auto& c : cases)
    {
        ChainHarness h;
        h.prepare (c.rate);
        EXPECT_EQ (h.probe().rampLength (c.smoother), c.samples) << c.rate << " smoother " << c.smoother;
    }
}

TEST (SignalChainPreparationTest, PhaseDelayMaximum)
{
    struct Case
    {
        double rate;
        int maximum;
    };
    // The maximum matches 6 ms rounded up to whole samples and capped at 8192: 264.6 becomes 265
    // at 44.1 kHz, 288 at 48 kHz, 1152 at 192 kHz, while 12000 at 2 MHz is held to 8192.
    const Case cases[]{{44100.0, 265}, {48000.0, 288}, {192000.0, 1152}, {2000000.0, 8192}};
    for (const auto& c : cases)
    {
        ChainHarness h;
        h.prepare (c.rate);
        EXPECT_EQ (h.probe().maxPhaseDelaySamples(), c.maximum) << c.rate;
        // The delay line itself must hold at least eight samples of margin beyond the largest
        // delay.
        EXPECT_GE (h.probe().phaseDelayLineMaximum(), c.maximum + 8) << c.rate;
    }

    ChainHarness h;
    h.set (msDelayForPhase, 6.0f);
    h.prepare (44100.0);
    // A 6 ms delay set before prepare becomes a target in samples at once: 6 × 44.1 = 264.6, a
    // fractional value that PhaseDelayInterpolatesBetweenNeighbours checks in the output.
    EXPECT_NEAR (h.probe().smoother (Chain::delaySmoother).getTargetValue(), 264.6f, 1.0e-3f);
}

TEST (SignalChainPreparationTest, FixedFiltersSitAtTheirFrequencies)
{
    struct Case
    {
        double rate;
        Chain::SetId set;
        double frequency;
        double magnitude; // a second-order high- or low-pass passes Q at its corner
    };
    // Each case reads one fixed set's magnitude at one frequency. At 22.05 kHz the expected
    // low-pass corner is 10804.5 Hz, which is 0.49 × 22050. The 12 Hz sets read 0.707 at their
    // corner and the 20 Hz and low-pass sets read 0.7, while the shelf reads unity at both 220 and
    // 40 Hz.
    const Case cases[]{
        {22050.0, Chain::lowPassCoefficients, 10804.5, 0.7},
        {48000.0, Chain::lowPassCoefficients, 20000.0, 0.7},
        {48000.0, Chain::highPass20Coefficients, 20.0, 0.7},
        {48000.0, Chain::highPass12Coefficients, 12.0, 0.707},
        {48000.0, Chain::gritHighPass12Coefficients, 12.0, 0.707},
        {48000.0, Chain::shelf220Coefficients, 220.0, 1.0},
        {48000.0, Chain::shelf220Coefficients, 40.0, 1.0},
    };
    for (const auto& c : cases)
    {
        ChainHarness h;
        h.prepare (c.rate);
        // The tolerance of 2e-3 is tight enough to tell 0.7 from 0.707, which differ by 0.007.
        EXPECT_NEAR (h.probe().coefficients (c.set).getMagnitudeForFrequency (c.frequency, c.rate),
                     c.magnitude, 2.0e-3)
            << c.rate << " set " << c.set;
    }

    // Both filters of every pair, and the LOW and HI stages, share the fixed sets.
    ChainHarness h;
    h.prepare (48000.0);
    // LOW and HI stages must use the very same 20 Hz high-pass set.
    EXPECT_EQ (h.probe().coefficientsOfPair (Chain::lowHighPass20),
               h.probe().coefficientsOfPair (Chain::hiHighPass20));
    // The grit 12 Hz high-pass has a set of its own (gritHighPass12Coefficients), apart from the
    // one LOW's 12 Hz high-pass uses.
    EXPECT_NE (h.probe().coefficientsOfPair (Chain::gritHighPass12),
               h.probe().coefficientsOfPair (Chain::lowHighPass12));
}

TEST (SignalChainPreparationTest, ParameterDependentDesigns)
{
    struct Case
    {
        const char* what;
        double rate;
        std::vector<std::pair<const char*, float>> parameters;
        ChainMath::UpdatedSet set;
        ChainMath::DesignKey key;
    };
    // Each case sets parameters before prepare and checks the design key stored for one updated
    // set. The HI band-pass at 20 kHz is held to 0.45 × 44100 = 19845 Hz. The resonance high-pass
    // Q goes from 0.707 at 0 % to 7.07 at 100 %, and its peak gain from 1 to 1.9952623, which is
    // +6 dB as a linear factor. The grit centre reads 50 at 50 Hz but 180 at 240 Hz, with the
    // high-pass at 1.25 × 180 = 225 and the low-pass at 6.5 × 180 = 1170 (62.5 and 325 at 50 Hz).
    const Case cases[]{
        {"HI band-pass limited to 0.45 fs",
         44100.0,
         {{mainDriveFrequency, 20000.0f}},
         ChainMath::hiBandSet,
         {44100.0f, 19845.0f, 0.707f, 0.0f}},
        {"resonance at 0 %",
         48000.0,
         {{bassAmplitude, 0.0f}},
         ChainMath::resoHighPassSet,
         {48000.0f, 50.0f, 0.707f, 0.0f}},
        {"resonance peak at 0 %",
         48000.0,
         {{bassAmplitude, 0.0f}},
         ChainMath::resoPeakSet,
         {48000.0f, 50.0f, 1.0f, 1.0f}},
        {"resonance at 100 %",
         48000.0,
         {{bassAmplitude, 100.0f}},
         ChainMath::resoHighPassSet,
         {48000.0f, 50.0f, 7.07f, 0.0f}},
        {"resonance peak at 100 %",
         48000.0,
         {{bassAmplitude, 100.0f}},
         ChainMath::resoPeakSet,
         {48000.0f, 50.0f, 1.0f, 1.9952623f}},
        {"grit centre at 50 Hz",
         48000.0,
         {{bassFrequency, 50.0f}},
         ChainMath::gritBandSet,
         {48000.0f, 50.0f, 1.2f, 0.0f}},
        {"grit high-pass at 50 Hz",
         48000.0,
         {{bassFrequency, 50.0f}},
         ChainMath::gritHighPassSet,
         {48000.0f, 62.5f, 0.707f, 0.0f}},
        {"grit low-pass at 50 Hz",
         48000.0,
         {{bassFrequency, 50.0f}},
         ChainMath::gritLowPassSet,
         {48000.0f, 325.0f, 0.707f, 0.0f}},
        {"grit centre at 240 Hz",
         48000.0,
         {{bassFrequency, 240.0f}},
         ChainMath::gritBandSet,
         {48000.0f, 180.0f, 1.2f, 0.0f}},
        {"grit high-pass at 240 Hz",
         48000.0,
         {{bassFrequency, 240.0f}},
         ChainMath::gritHighPassSet,
         {48000.0f, 225.0f, 0.707f, 0.0f}},
        {"grit low-pass at 240 Hz",
         48000.0,
         {{bassFrequency, 240.0f}},
         ChainMath::gritLowPassSet,
         {48000.0f, 1170.0f, 0.707f, 0.0f}},
        {"LOW band-pass widens past 12 dB drive",
         48000.0,
         {{bassDrive, 100.0f}},
         ChainMath::lowBandSet,
         {48000.0f, 50.0f, 1.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        ChainHarness h;
        for (const auto& [id, value] : c.parameters)
            h.set (id, value);
        h.prepare (c.rate);
        // The key holds the rate, frequency, Q and gain the set was last designed from, so the
        // check needs no filter response.
        const auto key = h.probe().coefficientKey (c.set);
        // The rate must match exactly; the other fields allow for rounding.
        EXPECT_EQ (key.sampleRate, c.key.sampleRate) << c.what;
        EXPECT_NEAR (key.frequency, c.key.frequency, 1.0e-3f) << c.what;
        EXPECT_NEAR (key.q, c.key.q, 1.0e-4f) << c.what;
        EXPECT_NEAR (key.gain, c.key.gain, 1.0e-5f) << c.what;
    }
}

// Designed in single precision these sets put poles on or outside the unit circle near 10 Hz at
// 176.4 and 192 kHz; every design must keep both poles inside at every rate.
TEST (SignalChainPreparationTest, EveryDesignIsStableAtEveryRate)
{
    // Twelve coefficient sets, each of which must keep both poles inside the unit circle at all
    // six rates.
    const Chain::SetId sets[]{
        Chain::highPass20Coefficients,     Chain::highPass12Coefficients,   Chain::shelf220Coefficients,
        Chain::lowBandCoefficients,        Chain::lowPassCoefficients,      Chain::hiBandCoefficients,
        Chain::resoHighPassCoefficients,   Chain::resoPeakCoefficients,     Chain::gritBandCoefficients,
        Chain::gritHighPass12Coefficients, Chain::gritHighPassCoefficients, Chain::gritLowPassCoefficients};

    for (const double rate : {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
    {
        ChainHarness h;
        h.prepare (rate);
        const auto fs = static_cast<float> (rate);
        // The LOW frequency sweeps 10 to 240 Hz in 2 % steps, about 160 values. Each value runs
        // with five resonance amounts and with drive off and full, all redesigned in place without
        // a new prepare.
        for (float frequency = 10.0f; frequency <= 240.0f; frequency *= 1.02f)
            for (const float amplitude : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f})
                for (const float drive : {0.0f, 100.0f})
                {
                    // The first five arguments are the rate, LOW frequency, LOW drive in dB,
                    // resonance Q and resonance peak gain. The trailing 180, 1.25 and 6.5 are the
                    // same values whose effect shows in the grit keys of
                    // ParameterDependentDesigns.
                    h.chain().updateFilterCoefficients (fs, frequency, ChainMath::lowDriveDb (drive),
                                                        ChainMath::resoQ (amplitude),
                                                        ChainMath::resoPeakGainDb (amplitude), 20.0f,
                                                        ChainMath::hiQ (0.0f), 0.0f, 180.0f, 1.25f, 6.5f);
                    for (const auto set : sets)
                    {
                        // A biquad's raw coefficients are b0, b1, b2, a1 and a2 after
                        // normalisation, so indices 3 and 4 are the two feedback terms that place
                        // the poles.
                        const float* c = h.probe().coefficients (set).getRawCoefficients();
                        // ASSERT rather than EXPECT stops at the first unstable design instead of
                        // reporting thousands.
                        ASSERT_TRUE (FilterDesign::isStable (c[3], c[4]))
                            << rate << " Hz, LOW " << frequency << " Hz, reso " << amplitude << ", set "
                            << set;
                    }
                }
    }
}

// The most extreme low-end settings run at the two highest rates for 40 blocks of noise, and no
// sample may come out non-finite.
TEST (SignalChainPreparationTest, LowestSettingsStayFiniteAtTheHighestRates)
{
    for (const double rate : {176400.0, 192000.0})
    {
        ChainHarness h;
        h.set (bassFrequency, 10.0f);
        h.set (bassAmplitude, 100.0f);
        h.set (bassDrive, 100.0f);
        h.set (big, 100.0f);
        h.prepare (rate);

        // Seed 11 makes the noise the same on every run, so a failure always points at the same
        // block.
        juce::Random random (11);
        for (int block = 0; block < 40; ++block)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
            h.process (buffer);
            ASSERT_TRUE (allFinite (buffer)) << rate << " block " << block;
        }
    }
}

// Small changes are skipped. Repeating the same arguments or moving hiQ by 0.004 changes no
// redesign counter, while 0.006 redesigns the HI band-pass and nothing else, so the hiQ threshold
// lies between the two.
TEST (SignalChainPreparationTest, RedesignsAreRationed)
{
    ChainHarness h;
    h.prepare (48000.0);
    using Args = std::array<float, 11>;
    const Args base{48000.0f, 50.0f, 0.0f, 0.707f, 0.0f, 2000.0f, 0.707f, 0.0f, 180.0f, 1.25f, 6.5f};
    const auto update = [&] (const Args& a) {
        h.chain().updateFilterCoefficients (a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
                                            a[10]);
    };
    const auto counts = [&]
    {
        std::array<std::uint32_t, ChainMath::numUpdatedSets> c{};
        for (int s = 0; s < ChainMath::numUpdatedSets; ++s)
            c[(size_t)s] = h.probe().redesignCount (static_cast<ChainMath::UpdatedSet> (s));
        return c;
    };

    // The first call may redesign sets whose arguments differ from what prepare used, so the
    // baseline counts are read only after it.
    update (base);
    const auto first = counts();
    update (base);
    EXPECT_EQ (counts(), first) << "same arguments twice";

    auto nudged = base;
    nudged[ChainMath::inHiQ] += 0.004f;
    update (nudged);
    EXPECT_EQ (counts(), first) << "hiQ moved by 0.004";

    // Set from base rather than added, so the step is 0.006 in total and not 0.004 plus 0.006.
    nudged[ChainMath::inHiQ] = base[ChainMath::inHiQ] + 0.006f;
    update (nudged);
    auto expected = first;
    // Only the HI band counter may rise, and by exactly one.
    ++expected[ChainMath::hiBandSet];
    EXPECT_EQ (counts(), expected) << "hiQ moved by 0.006 redesigns the HI band-pass alone";
}

//==============================================================================
TEST (SignalChainProcessTest, UnpreparedBlocksPassUntouched)
{
    // Without prepare, process leaves the samples bit for bit, posts no meter update and leaves
    // the peak at its −100 dB floor.
    ChainHarness h;
    auto buffer = sineBuffer (2, 256);
    const auto input = buffer;
    h.process (buffer);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
    EXPECT_EQ (h.processor->meterUpdateCount.load(), 0);
    EXPECT_EQ (h.processor->peakLevelDb[0].load(), -100.0f);
}

TEST (SignalChainProcessTest, OversizedBlocksRunAsSubBlocks)
{
    ChainHarness h;
    h.prepare (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 100000);
    buffer.clear();
    h.process (buffer);
    // At a 512-sample host block the capacity is 32768, so 100000 samples split as 3 × 32768 +
    // 1696, and each sub-block posts one meter update.
    EXPECT_EQ (h.processor->meterUpdateCount.load(), 4); // 32768, 32768, 32768 and 1696 samples
}

TEST (SignalChainProcessTest, ExtraChannelsAreSilencedAndTheFirstTwoProcessedAsStereo)
{
    // Two identically prepared harnesses let channels 0 and 1 of the four-channel run be compared
    // exactly with the stereo run.
    ChainHarness four, two;
    four.prepare (48000.0);
    two.prepare (48000.0);

    auto wide = sineBuffer (4, 512);
    auto stereo = sineBuffer (2, 512);
    four.process (wide);
    two.process (stereo);

    for (int i = 0; i < 512; ++i)
    {
        ASSERT_EQ (wide.getSample (0, i), stereo.getSample (0, i)) << i;
        ASSERT_EQ (wide.getSample (1, i), stereo.getSample (1, i)) << i;
        ASSERT_EQ (wide.getSample (2, i), 0.0f) << i;
        ASSERT_EQ (wide.getSample (3, i), 0.0f) << i;
    }
}

// A one-channel buffer runs only the first channel. The second state of every biquad pair stays
// zero, the preset −42 dB on the second meter is untouched, and the block still counts one meter
// update.
TEST (SignalChainProcessTest, MonoLeavesTheSecondChannelAlone)
{
    ChainHarness h;
    h.set (big, 60.0f);
    h.prepare (48000.0);
    // A recognisable value that any write to the second meter would overwrite.
    h.processor->peakLevelDb[1] = -42.0f;

    auto buffer = sineBuffer (1, 512);
    h.process (buffer);

    for (int pair = 0; pair < Chain::numPairs; ++pair)
    {
        EXPECT_EQ (h.probe().biquad (static_cast<Chain::PairId> (pair)).s1[1], 0.0f) << pair;
        EXPECT_EQ (h.probe().biquad (static_cast<Chain::PairId> (pair)).s2[1], 0.0f) << pair;
    }
    // Non-zero first-channel state in these pairs shows the signal really went through them, so
    // the zero second-channel state is not just an idle chain.
    for (const auto pair : {Chain::lowHighPass20, Chain::hiBandPass, Chain::resoHighPass, Chain::gritLowPass})
        EXPECT_NE (h.probe().biquad (pair).s1[0], 0.0f) << pair;
    EXPECT_EQ (h.processor->peakLevelDb[1].load(), -42.0f);
    EXPECT_NE (h.processor->peakLevelDb[0].load(), -100.0f);
    EXPECT_EQ (h.processor->meterUpdateCount.load(), 1);
}

// The dry copy used to carry a NaN into the mix (0 x NaN) and the meters; a non-finite host
// sample must behave exactly like silence, wet and dry.
TEST (SignalChainProcessTest, NonFiniteInputSamplesActAsSilence)
{
    // Each non-finite value replaces one sample per channel (100 on the left, 300 on the right),
    // and the twin run has zeros in those places. Mix at 50 % makes both the dry and wet paths
    // count, and clipMode 1 puts the limiter in the path.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
    {
        ChainHarness withBad, withZero;
        for (auto* h : {&withBad, &withZero})
        {
            h->set (globalMix, 50.0f);
            h->set (clipMode, 1.0f);
            h->prepare (48000.0);
        }

        auto a = sineBuffer (2, 512);
        auto b = sineBuffer (2, 512);
        a.setSample (0, 100, bad);
        a.setSample (1, 300, bad);
        b.setSample (0, 100, 0.0f);
        b.setSample (1, 300, 0.0f);
        withBad.process (a);
        withZero.process (b);

        // Beyond being finite, the outputs must match bit for bit, so the bad sample may not
        // differ from silence even by rounding.
        ASSERT_TRUE (allFinite (a)) << bad;
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i))
                    << bad << " ch " << ch << " sample " << i;
            // Each channel's meter must also read a finite level.
            EXPECT_TRUE (std::isfinite (withBad.processor->peakLevelDb[(size_t)ch].load())) << bad;
        }
    }
}

// Every raw parameter atomic is set to NaN after prepare. The block must then match, bit for bit,
// an instance left at its defaults, so each NaN is taken as that parameter's default.
TEST (SignalChainProcessTest, NonFiniteParameterValuesFallBackToDefaults)
{
    ChainHarness poisoned, defaults;
    poisoned.prepare (48000.0);
    defaults.prepare (48000.0);
    for (auto* value : poisoned.processor->rawParameterValues)
        value->store (std::numeric_limits<float>::quiet_NaN());

    auto a = sineBuffer (2, 512);
    auto b = sineBuffer (2, 512);
    poisoned.process (a);
    defaults.process (b);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << ch << " " << i;
}

// With every character stage off the chain is the input gain, the resonance high-pass at the
// LOW frequency and the trim; the headroom gains cancel.
TEST (SignalChainProcessTest, NearTransparentSettingsAreAHighPass)
{
    // The expected output is trim × high-pass(input gain × input). The +6 dB input is a factor of
    // about 1.995, and the −1.95 dB trim is about 0.799.
    ChainHarness h;
    h.makeNearTransparent();
    h.set (inputGain, 6.0f);
    h.set (bassFrequency, 50.0f);
    h.prepare (48000.0);

    // The reference runs JUCE's own float filter on the same design; it differs from the chain
    // only in where the cancelling headroom gains sit, which moves the rounding (the high-pass
    // at 50 Hz amplifies it to about 1e-4 on this 0.56 peak signal).
    juce::dsp::IIR::Filter<float> reference (
        FilterDesign::create (FilterDesign::highPass (48000.0, 50.0f, 0.707f)));
    const float inputGainFactor = juce::Decibels::decibelsToGain (6.0f);
    const auto trim = static_cast<float> (std::pow (10.0, -1.95 / 20.0));

    for (int block = 0; block < 8; ++block)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, 0.4f * std::sin (0.01f * static_cast<float> (block * 512 + i)));
        const auto input = buffer;
        h.process (buffer);

        for (int i = 0; i < 512; ++i)
        {
            const float expected = trim * reference.processSample (inputGainFactor * input.getSample (0, i));
            // Only the left channel is checked; the right gets the same input.
            ASSERT_NEAR (buffer.getSample (0, i), expected, 2.0e-4f) << block << " " << i;
        }
    }
}

// With bypass on or mix at 0 %, the output must equal the input from sample 0 with no fade-in.
// This must hold even with full drive and big, +12 dB input and flipped polarity.
TEST (SignalChainProcessTest, BypassAndDryMixPassTheInputFromTheFirstSample)
{
    struct Case
    {
        const char* what;
        const char* id;
        float value;
    };
    const Case cases[]{{"bypass", bypassOn, 1.0f}, {"mix 0 %", globalMix, 0.0f}};
    for (const auto& c : cases)
    {
        ChainHarness h;
        h.set (bassDrive, 100.0f);
        h.set (mainDriveSaturation, 100.0f);
        h.set (big, 100.0f);
        h.set (inputGain, 12.0f); // the dry copy is taken before the input gain
        h.set (wetPolarity, 1.0f);
        h.set (c.id, c.value);
        h.prepare (48000.0);

        auto buffer = sineBuffer (2, 512);
        const auto input = buffer;
        h.process (buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i))
                    << c.what << " ch " << ch << " " << i;
    }
}

TEST (SignalChainProcessTest, Meters)
{
    struct Case
    {
        const char* what;
        float peak;
        float expectedDb;
    };
    // A peak of 1.0 reads 0 dB. A peak of 2e−12 reads 20·log10(2e−12) ≈ −233.979 with no clamp. A
    // peak of 1e−12 and silence both read the −100 floor, so the floor is chosen by the level
    // itself and not by clamping the dB value.
    const Case cases[]{{"silence", 0.0f, -100.0f},
                       {"full scale", 1.0f, 0.0f},
                       {"2e-12", 2.0e-12f, -233.979f},
                       {"at the floor", 1.0e-12f, -100.0f}};
    for (const auto& c : cases)
    {
        ChainHarness h;
        h.set (bypassOn, 1.0f); // the output is then the input itself
        h.prepare (48000.0);
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        // A negative peak on the left and a positive one on the right must read alike, so the
        // meter takes the magnitude.
        buffer.setSample (0, 17, -c.peak);
        buffer.setSample (1, 200, c.peak);
        h.process (buffer);
        EXPECT_NEAR (h.processor->peakLevelDb[0].load(), c.expectedDb, 1.0e-3f) << c.what;
        EXPECT_NEAR (h.processor->peakLevelDb[1].load(), c.expectedDb, 1.0e-3f) << c.what;
        EXPECT_EQ (h.processor->meterUpdateCount.load(), 1) << c.what;
    }
}

// Alternating ±1e37 with +24 and +36 dB of gain (factors of about 15.8 and 63) would pass the
// float maximum of about 3.4e38. The output and both meters must still stay finite after the one
// update.
TEST (SignalChainProcessTest, AnOverflowingLevelReachesNeitherHostNorMetersAsNonFinite)
{
    ChainHarness h;
    h.makeNearTransparent();
    h.set (inputGain, 24.0f);
    h.set (outputGain, 36.0f);
    h.prepare (48000.0);
    h.processor->peakLevelDb[0] = -20.0f;

    // Finite, but far too loud: the gains would carry it past the largest float.
    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, i % 2 == 0 ? 1.0e37f : -1.0e37f);
    h.process (buffer);

    EXPECT_TRUE (allFinite (buffer));
    EXPECT_TRUE (std::isfinite (h.processor->peakLevelDb[0].load()));
    EXPECT_TRUE (std::isfinite (h.processor->peakLevelDb[1].load()));
    EXPECT_EQ (h.processor->meterUpdateCount.load(), 1);
}

// One finite but huge sample used to overflow after the headroom and input gains and leave NaN in
// the filters, so that every later sample was NaN until the next preparation. The output must stay
// finite, and the chain must come back to what an instance that never met the sample plays.
TEST (SignalChainProcessTest, OneHugeSampleDoesNotPoisonTheChain)
{
    struct Setting
    {
        const char* id;
        float value;
    };
    struct Case
    {
        const char* what;
        std::vector<Setting> settings;
        float hugeSample;
    };
    // The first case's full settings; the second case needs only headroom 0 and +24 dB of input.
    const std::vector<Setting> drumRoomsBigLowEnd{
        {bassAmplitude, 52.97f},
        {bassDrive, 78.6f},
        {bassDriveAmount, 1.0f},
        {bassFrequency, 40.949375f},
        {big, 40.5f},
        {clipMode, 1.0f},
        {globalMix, 100.0f},
        {headroom, 0.0f},
        {inputGain, 0.0f},
        {mainDriveAmount, 1.0f},
        {mainDriveFrequency, 3999.58f},
        {mainDriveQ, 50.0f},
        {mainDriveSaturation, 14.5f},
        {outputGain, 4.77f},
        {trafoOn, 1.0f},
    };
    const Case cases[]{
        {"Drum Rooms Big Low End, headroom 0", drumRoomsBigLowEnd, 2.2e37f},
        {"headroom 0, input +24 dB", {{headroom, 0.0f}, {inputGain, 24.0f}}, 1.4e36f},
    };

    constexpr int blockSize = 512;
    constexpr int hitBlock = 2;
    // A quarter of a second later the two agree to rounding: their filters hold the same signal
    // but not the same last bits, which the gains ahead of the limiter carry to about -80 dB.
    constexpr int settledBlock = hitBlock + 24;
    constexpr int numBlocks = settledBlock + 100;
    for (const auto& c : cases)
    {
        ChainHarness hit, clean;
        for (auto* h : {&hit, &clean})
        {
            for (const auto& s : c.settings)
                h->set (s.id, s.value);
            h->prepare (48000.0, blockSize);
        }

        for (int block = 0; block < numBlocks; ++block)
        {
            auto a = sineBuffer (2, blockSize, 0.3f);
            auto b = sineBuffer (2, blockSize, 0.3f);
            // The huge sample goes in at sample 100 of block 2, with opposite signs on the two
            // channels; the clean twin gets the plain sine.
            if (block == hitBlock)
            {
                a.setSample (0, 100, c.hugeSample);
                a.setSample (1, 100, -c.hugeSample);
            }
            hit.process (a);
            clean.process (b);

            // Every block must be finite, including those before the outputs settle.
            ASSERT_TRUE (allFinite (a)) << c.what << ", block " << block;
            if (block < settledBlock)
                continue;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_NEAR (a.getSample (ch, i), b.getSample (ch, i), 1.0e-3f)
                        << c.what << ", block " << block << ", channel " << ch << ", sample " << i;
        }
    }
}

// In both limiter modes, +36 dB of output on a 0.9 sine may never push any sample past
// ChainMath::limiterCeiling, and the left limiter gain must end below one.
TEST (SignalChainProcessTest, EngagedLimiterHoldsTheCeiling)
{
    for (const float mode : {1.0f, 2.0f})
    {
        ChainHarness h;
        h.set (clipMode, mode);
        h.set (outputGain, 36.0f);
        h.prepare (48000.0);
        for (int block = 0; block < 4; ++block)
        {
            auto buffer = sineBuffer (2, 512, 0.9f);
            h.process (buffer);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_LE (std::abs (buffer.getSample (ch, i)), ChainMath::limiterCeiling) << mode;
        }
        EXPECT_LT (h.probe().limiterGain (0), 1.0f);
    }
}

TEST (SignalChainProcessTest, SwitchingTheLimiterOffReturnsItsGainsToOne)
{
    ChainHarness h;
    h.set (clipMode, 1.0f);
    h.set (outputGain, 20.0f);
    h.prepare (48000.0);
    auto loud = sineBuffer (2, 512, 0.9f);
    h.process (loud);
    ASSERT_LT (h.probe().limiterGain (0), 1.0f);

    // clipMode is switched off after one loud block has pulled the gain down. The 1104-sample
    // release ramp at 48 kHz (see RampLengths) ends inside the third 512-sample block, and the
    // fourth block runs bypassed. Both channel gains must then read exactly 1.
    h.set (clipMode, 0.0f);
    for (int block = 0; block < 4; ++block) // 1104 samples of fade, then one bypassed block
    {
        auto buffer = sineBuffer (2, 512, 0.9f);
        h.process (buffer);
    }
    EXPECT_EQ (h.probe().limiterGain (0), 1.0f);
    EXPECT_EQ (h.probe().limiterGain (1), 1.0f);
}

// Both harnesses are near transparent, and only flipped gets wetPolarity 1, after prepare, so its
// polarity ramps over 2400 samples (50 ms) of the 4800-sample block. Constant 0.5 input lets the
// output's sign change follow the ramp.
TEST (SignalChainProcessTest, PolarityFlipRampsThroughSilence)
{
    ChainHarness flipped, plain;
    for (auto* h : {&flipped, &plain})
    {
        h->makeNearTransparent();
        h->prepare (48000.0, 4800);
    }
    flipped.set (wetPolarity, 1.0f); // ramps over 2400 samples from the next block on

    juce::AudioBuffer<float> a (2, 4800), b (2, 4800);
    for (int i = 0; i < 4800; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            a.setSample (ch, i, 0.5f);
            b.setSample (ch, i, 0.5f);
        }
    flipped.process (a);
    plain.process (b);

    EXPECT_NEAR (a.getSample (0, 1199), 0.0f, 1.0e-6f); // p = 0 half-way
    // Once the ramp has ended, the flipped output is the exact negation of the plain one.
    for (int i = 2400; i < 4800; ++i)
        ASSERT_EQ (a.getSample (0, i), -b.getSample (0, i)) << i;
}

TEST (SignalChainProcessTest, PhaseDelayInterpolatesBetweenNeighbours)
{
    // The two harnesses differ only in the 6 ms phase delay, so the delayed output must be the
    // plain output interpolated between 264 and 265 samples back.
    ChainHarness delayed, plain;
    for (auto* h : {&delayed, &plain})
    {
        h->makeNearTransparent();
        h->set (msDelayForPhase, h == &delayed ? 6.0f : 0.0f);
        h->prepare (44100.0, 2048);
    }

    auto a = sineBuffer (2, 2048, 0.5f, 0.05f);
    auto b = sineBuffer (2, 2048, 0.5f, 0.05f);
    delayed.process (a);
    plain.process (b);

    // 6 ms at 44.1 kHz is 264.6 samples: 0.4 of the sample 264 back and 0.6 of the one 265 back.
    for (int i = 265; i < 2048; ++i)
    {
        const float expected = 0.4f * b.getSample (0, i - 264) + 0.6f * b.getSample (0, i - 265);
        ASSERT_NEAR (a.getSample (0, i), expected, 1.0e-5f) << i;
    }
    // The right channel stays zero for the first 264 samples because the delay line starts empty.
    for (int i = 0; i < 264; ++i)
        ASSERT_EQ (a.getSample (1, i), 0.0f) << i;
}

TEST (SignalChainProcessTest, DriftStage)
{
    ChainHarness h;
    h.makeNearTransparent();
    h.prepare (48000.0);
    // Prepare sets both drift phases to fixed starting values.
    const auto phase0 = h.probe().driftPhase (0);
    const auto phase1 = h.probe().driftPhase (1);
    EXPECT_EQ (phase0, 0xCAFEBABEu);
    EXPECT_EQ (phase1, 0xFACE1234u);

    auto silence = juce::AudioBuffer<float> (2, 512);
    silence.clear();
    h.process (silence);
    EXPECT_EQ (h.probe().driftPhase (0), phase0) << "off: the phases stand still";

    // The phases move only once v3Enabled is set. Each sample then adds 691 on the left and 839 on
    // the right, so 512 samples add 691 × 512 and 839 × 512, wrapping as unsigned 32-bit values.
    h.processor->v3Enabled = true;
    silence.clear();
    h.process (silence);
    EXPECT_EQ (h.probe().driftPhase (0), phase0 + 691u * 512u);
    EXPECT_EQ (h.probe().driftPhase (1), phase1 + 839u * 512u);
    // With x = 0 the stage's y is tanh(d·bias) − t0 = 0 and the blend gives 0, so silence must
    // come out as exact zeros.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (silence.getSample (ch, i), 0.0f) << "silence through the drift stage";
}

// The drift stage written out sample by sample, against the chain's output with and without it.
TEST (SignalChainProcessTest, DriftStageFollowsItsNoiseTables)
{
    // Drifting and plain differ only in v3Enabled. The plain output serves as the drift stage's
    // input x, which is compared for exact equality.
    ChainHarness drifting, plain;
    for (auto* h : {&drifting, &plain})
    {
        h->makeNearTransparent();
        h->prepare (48000.0, 1000);
    }
    drifting.processor->v3Enabled = true;

    auto a = sineBuffer (2, 1000, 0.8f);
    auto b = sineBuffer (2, 1000, 0.8f);
    drifting.process (a);
    plain.process (b);

    const std::uint32_t steps[2]{691u, 839u};
    for (int ch = 0; ch < 2; ++ch)
    {
        std::uint32_t phase = ch == 0 ? 0xCAFEBABEu : 0xFACE1234u;
        const auto& table = DriftNoiseTables::tables[(size_t)ch];
        for (int i = 0; i < 1000; ++i)
        {
            // The phase advances before it is read, so the first sample already uses start + step.
            phase += steps[ch];
            // The top 11 bits pick one of 2048 table entries, and the low 21 bits, scaled by
            // 1/2^21, give the fraction toward the next entry. The next index wraps to 0 after
            // 2047.
            const auto k = phase >> 21;
            const float frac = static_cast<float> (phase & 0x1FFFFFu) * (1.0f / 2097152.0f);
            const float v = table[k] + (table[(k + 1) & 2047u] - table[k]) * frac;
            const float x = b.getSample (ch, i);
            const float d = 1.012f + 0.006f * v;
            const float bias = 0.0018f * v;
            const float t0 = Tovrin::dsp::tanh (d * bias);
            const float y =
                (Tovrin::dsp::tanh ((bias + x) * d) - t0) * (1.0f / std::max ((1.0f - t0 * t0) * d, 0.05f));
            // Only 1.4 % of the shaped signal replaces the input.
            ASSERT_EQ (a.getSample (ch, i), x + 0.014f * (y - x)) << ch << " " << i;
        }
    }
}

TEST (SignalChainProcessTest, RampingFrequencyRedesignsEverySixteenSamples)
{
    ChainHarness h;
    h.prepare (48000.0);
    const auto before = h.probe().redesignCount (ChainMath::lowBandSet);
    // Set after prepare, the new LOW frequency ramps, and during the ramp the LOW band is
    // redesigned every 16 samples. A 20-sample block therefore redesigns at samples 0 and 16, two
    // times in all.
    h.set (bassFrequency, 200.0f);
    juce::AudioBuffer<float> buffer (2, 20);
    buffer.clear();
    h.process (buffer);
    EXPECT_EQ (h.probe().redesignCount (ChainMath::lowBandSet) - before, 2u); // samples 0 and 16
}

TEST (SignalChainProcessTest, ReleaseResourcesKeepsThePreparedChain)
{
    ChainHarness released, kept;
    released.prepare (48000.0);
    kept.prepare (48000.0);
    // releaseResources does not reset the chain. The released instance's next block must equal the
    // kept one's exactly and still post one meter update.
    released.processor->releaseResources();

    auto a = sineBuffer (2, 512);
    auto b = sineBuffer (2, 512);
    released.process (a);
    kept.process (b);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i));
    EXPECT_EQ (released.processor->meterUpdateCount.load(), 1);
}
} // namespace
