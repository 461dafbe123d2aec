/*
 * Runs the output stages in place on the channel arrays; the stereo stages (limiter, drift, phase
 * delay) touch at most channels 0 and 1. Every stage that reads a smoother leaves it numSamples
 * further on, or at a value that is not ramping, so the parameters stay in step with the audio
 * even when a stage returns early. Limiter gains, drift phases and the phase delay line carry
 * state from block to block. guardOutputAndMeter publishes per-channel peak levels, and
 * resetNonFiniteState puts filter, limiter and smoother state back to finite values.
 */
#include "engine/SignalChain.h"

#include "engine/ChainTileDetail.h"
#include "engine/DriftNoiseTables.h"

#include <cmath>

// The output stages: output gain, limiter, drift, phase delay and polarity, dry/wet mix, the
// output guard with the meters, and the recovery of state that is no longer finite.
namespace
{
using namespace ChainTile;
using ChainMath::clampTo;

// The wet proportion is held for each chunk of this many samples. A 100-sample block runs as one
// chunk of 64 and one of 36.
constexpr int mixChunk = 64;
// These are the per-sample phase steps for channels 0 and 1. The 32-bit phase wraps on overflow,
// so the table read cycles without any explicit modulo.
constexpr std::uint32_t driftSteps[2]{691u, 839u};
} // namespace

void SignalChain::applyOutputGain (float* const* channels, int used, int numSamples) noexcept
{
    auto& outputGain = smoothers[outputGainSmoother];
    // The gain ramps linearly from the smoother's value at the block start (o0) to its value after
    // skipping the whole block (o1).
    const float o0 = outputGain.getCurrentValue();
    outputGain.skip (numSamples);
    const float o1 = outputGain.getCurrentValue();

    juce::AudioBuffer<float> view (channels, used, numSamples);
    for (int ch = 0; ch < used; ++ch)
        view.applyGainRamp (ch, 0, numSamples, o0, o1);
}

void SignalChain::applyLimiter (float* const* channels, int numChannels, int numSamples) noexcept
{
    auto& enable = smoothers[limiterEnableSmoother];
    auto& release = smoothers[limiterReleaseSmoother];
    // The limiter is bypassed only while both the current and the target enable are not above
    // zero; the negated tests also treat NaN as off. Gains return to unity so that a later enable
    // starts with no reduction.
    if (!(enable.getCurrentValue() > 0.0f) && !(enable.getTargetValue() > 0.0f))
    {
        limiterGain = {1.0f, 1.0f};
        enable.skip (numSamples);
        release.skip (numSamples);
        return;
    }

    const bool enableRamps = enable.isSmoothing();
    const bool releaseRamps = release.isSmoothing();
    const bool stereo = numChannels >= 2;
    float g0 = limiterGain[0];
    // Mono uses only g0. Both gains are written back after the loop, which carries the gain state
    // into the next block.
    float g1 = stereo ? limiterGain[1] : 1.0f;
    float* left = channels[0];
    float* right = stereo ? channels[1] : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const float e = enableRamps ? enable.getNextValue() : enable.getCurrentValue();
        const float r = releaseRamps ? release.getNextValue() : release.getCurrentValue();
        left[i] = ChainMath::limitSample (left[i], g0, e, r);
        if (stereo)
            right[i] = ChainMath::limitSample (right[i], g1, e, r);
    }

    limiterGain[0] = g0;
    if (stereo)
        limiterGain[1] = g1;
}

void SignalChain::applyDrift (float* const* channels, int numChannels, int numSamples) noexcept
{
    const int driftChannels = numChannels >= 2 ? 2 : 1;
    for (int ch = 0; ch < driftChannels; ++ch)
    {
        const auto& table = DriftNoiseTables::tables[(size_t)ch];
        auto phase = driftPhase[(size_t)ch];
        float* samples = channels[ch];

        // Per tile: the curve's drive and both tanh arguments of every sample first, then all the
        // tanh calls together, then the blend.
        float drive[tileSize];
        float curve[2 * tileSize];
        for (int tileStart = 0; tileStart < numSamples; tileStart += tileSize)
        {
            const int n = std::min (tileSize, numSamples - tileStart);
            for (int i = 0; i < n; ++i)
            {
                phase += driftSteps[ch];
                // The top 11 bits pick the table entry (0..2047), and k1 wraps to 0 after 2047.
                // The low 21 bits give frac in [0, 1). For example, with k = 3 and frac = 0.5, v
                // lies halfway between table[3] and table[4].
                const auto k = phase >> 21;
                const auto k1 = (k + 1) & 2047u;
                const float frac = static_cast<float> (phase & 0x1FFFFFu) * (1.0f / 2097152.0f);
                const float v = table[k] + (table[k1] - table[k]) * frac;

                const float d = 1.012f + 0.006f * v;
                const float b = 0.0018f * v;
                drive[i] = d;
                curve[2 * i] = d * b;
                curve[2 * i + 1] = (b + samples[tileStart + i]) * d;
            }

            Tovrin::dsp::tanhInPlace (curve, 2 * n);

            for (int i = 0; i < n; ++i)
            {
                const float x = samples[tileStart + i];
                const float t0 = curve[2 * i];
                // y is (tanh(d(x+b)) - tanh(d·b)) divided by the slope of tanh(d·u) at u = b, so y
                // stays close to x for small x. The floor of 0.05 keeps the divisor from
                // approaching zero.
                const float y =
                    (curve[2 * i + 1] - t0) * (1.0f / std::max ((1.0f - t0 * t0) * drive[i], 0.05f));
                // Only 1.4% of the way toward the curved value is applied.
                samples[tileStart + i] = x + 0.014f * (y - x);
            }
        }

        driftPhase[(size_t)ch] = phase;
    }
}

void SignalChain::applyPhaseDelay (float* const* channels, int numChannels, int numSamples) noexcept
{
    auto& polarity = smoothers[polaritySmoother];
    auto& delay = smoothers[delaySmoother];
    const bool polarityRamps = polarity.isSmoothing();
    const bool delayRamps = delay.isSmoothing();

    const auto near = [] (float a, float b) { return std::abs (a - b) <= 1.0e-6f; };
    // With unity polarity, zero delay and nothing ramping, the audio passes through unchanged and
    // the delay line is not fed. Snapping both smoothers onto their targets removes differences of
    // up to 1e-6.
    if (!polarityRamps && !delayRamps && near (polarity.getCurrentValue(), 1.0f) &&
        near (polarity.getTargetValue(), 1.0f) && near (delay.getCurrentValue(), 0.0f) &&
        near (delay.getTargetValue(), 0.0f))
    {
        polarity.setCurrentAndTargetValue (polarity.getTargetValue());
        delay.setCurrentAndTargetValue (delay.getTargetValue());
        return;
    }

    // A steady delay is set once per block; a ramping delay is set again on every sample below.
    if (!delayRamps)
        phaseDelayLine.setDelay (sanitisedDelay (delay.getCurrentValue(), maxPhaseDelaySamples));

    const int delayChannels = numChannels >= 2 ? 2 : 1;
    for (int i = 0; i < numSamples; ++i)
    {
        const float p = polarityRamps ? polarity.getNextValue() : polarity.getCurrentValue();
        if (delayRamps)
            phaseDelayLine.setDelay (sanitisedDelay (delay.getNextValue(), maxPhaseDelaySamples));

        for (int ch = 0; ch < delayChannels; ++ch)
        {
            phaseDelayLine.pushSample (ch, channels[ch][i]);
            channels[ch][i] = phaseDelayLine.popSample (ch) * p;
        }
    }
}

void SignalChain::applyMix (float* const* channels, int used, int numSamples) noexcept
{
    auto& mix = smoothers[mixSmoother];
    for (int start = 0; start < numSamples; start += mixChunk)
    {
        const int length = std::min (mixChunk, numSamples - start);
        const float m0 = mix.getCurrentValue();
        mix.skip (length);
        const float m1 = mix.getCurrentValue();

        // Each chunk uses the mean of its start and end values. For example, a mix moving from 0.2
        // to 0.3 gives 0.25 for that chunk.
        dryWetMixer.setWetMixProportion (clampTo ((m0 + m1) * 0.5f, 0.0f, 1.0f));
        dryWetMixer.mixWetSamples (
            juce::dsp::AudioBlock<float> (channels, (size_t)used, (size_t)start, (size_t)length));
    }
}

void SignalChain::guardOutputAndMeter (float* const* channels, int used, int numSamples) noexcept
{
    bool hadNonFinite = false;
    for (int ch = 0; ch < used; ++ch)
    {
        const auto [peak, nonFinite] = guardAndMeasure (channels[ch], numSamples);
        hadNonFinite = hadNonFinite || nonFinite;

        // Peaks at or below 1e-12 show as -100 dB; a peak of 0.5 gives about -6.02 dB.
        const float db = peak <= 1.0e-12f ? -100.0f : 20.0f * std::log10 (peak);
        // A level that is not a number would stick in the meter; keep the last good one.
        if (std::isfinite (db))
            connections.peakLevelDb[(size_t)ch].store (db, std::memory_order_relaxed);
    }
    // The counter is incremented once per call, after every channel's level has been stored.
    connections.meterUpdateCount.fetch_add (1);

    // Whatever made the wet signal non-finite may still sit in the phase delay's buffer.
    if (hadNonFinite)
        phaseDelayLine.reset();
}

// The host never hears a non-finite sample, and the chain recovers by itself: state that is no
// longer finite starts afresh. A few dozen comparisons per block; nothing to do in normal use.
void SignalChain::resetNonFiniteState() noexcept
{
    for (auto& pair : pairs)
        if (!isFinite (pair.biquad.s1) || !isFinite (pair.biquad.s2))
            resetFilterPair (pair);

    for (auto& gain : limiterGain)
        if (!std::isfinite (gain))
            gain = 1.0f;

    for (auto& smoother : smoothers)
        if (!std::isfinite (smoother.getCurrentValue()))
        {
            const float target = smoother.getTargetValue();
            // The smoother jumps straight to its target, or to 0 if the target is not finite
            // either.
            smoother.setCurrentAndTargetValue (std::isfinite (target) ? target : 0.0f);
        }
}
