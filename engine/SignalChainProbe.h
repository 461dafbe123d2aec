/*
 * Holds a const reference to one SignalChain and hands out its private state by value or by const
 * reference, so the chain must outlive the probe and its returned references. Channel and id
 * arguments index the chain's arrays without any bounds check. rampLength is the only method that
 * steps a smoother, and it does so on a copy.
 */
#pragma once

#include "engine/SignalChain.h"

// Read-only view of a chain's internals, for tests and diagnostics.
class SignalChainProbe
{
public:
    explicit SignalChainProbe (const SignalChain& chainToInspect) : chain (chainToInspect) {}

    int blockCapacity() const noexcept { return chain.blockCapacity; }
    int maxPhaseDelaySamples() const noexcept { return chain.maxPhaseDelaySamples; }
    int phaseDelayLineMaximum() const noexcept { return chain.phaseDelayLine.getMaximumDelayInSamples(); }
    float limiterReleaseCoefficient() const noexcept { return chain.limiterReleaseCoefficient; }
    float limiterGain (int channel) const noexcept { return chain.limiterGain[(size_t)channel]; }
    std::uint32_t driftPhase (int channel) const noexcept { return chain.driftPhase[(size_t)channel]; }

    const SignalChain::Smoother& smoother (SignalChain::SmootherId id) const noexcept
    {
        return chain.smoothers[id];
    }

    // Steps a copy of the smoother through a ramp and counts the steps.
    int rampLength (SignalChain::SmootherId id) const noexcept
    {
        // Raising the copy's target by 1 starts a ramp, and the loop counts getNextValue calls
        // until the ramp ends. The count is capped at 1 << 24 (16777216) steps, and the chain's
        // own smoother is left untouched.
        auto copy = chain.smoothers[id];
        copy.setTargetValue (copy.getTargetValue() + 1.0f);
        int steps = 0;
        while (copy.isSmoothing() && steps < 1 << 24)
        {
            copy.getNextValue();
            ++steps;
        }
        return steps;
    }

    const juce::dsp::IIR::Coefficients<float>& coefficients (SignalChain::SetId id) const noexcept
    {
        return *chain.sets[id];
    }

    const juce::dsp::IIR::Coefficients<float>* coefficientsOfPair (SignalChain::PairId id) const noexcept
    {
        return chain.pairs[id].getCoefficients();
    }

    const FilterPair::Biquad& biquad (SignalChain::PairId id) const noexcept
    {
        return chain.pairs[id].biquad;
    }

    ChainMath::DesignKey coefficientKey (ChainMath::UpdatedSet set) const noexcept
    {
        return chain.coefficientKeys[set];
    }
    std::uint32_t redesignCount (ChainMath::UpdatedSet set) const noexcept
    {
        return chain.redesignCount[set];
    }

private:
    const SignalChain& chain;
};
