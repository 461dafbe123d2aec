#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Two biquads, channel 0 and channel 1, sharing one coefficient set. The arithmetic is exactly
// that of juce::dsp::IIR::Filter<float>::processSample (transposed direct form II), but both
// channels' states sit side by side so a stereo sample runs through both lanes at once, and the
// coefficients are copied out of the shared set so the sample loop need not chase a pointer.
class FilterPair
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using Stereo = float __attribute__ ((vector_size (8)));

    // Binds the pair to a set and copies its current values.
    void setCoefficients (Coefficients::Ptr set) noexcept;

    // Copies the bound set's values again, after they were redesigned in place.
    void refresh() noexcept;

    // Clears both channels' state.
    void reset() noexcept;

    const Coefficients* getCoefficients() const noexcept { return coefficients.get(); }

    float processSample (int channel, float x) noexcept
    {
        const float y = (b0 * x) + s1[channel];
        s1[channel] = (b1 * x) - (a1 * y) + s2[channel];
        s2[channel] = (b2 * x) - (a2 * y);
        return y;
    }

    // Channel 0 only: a mono stream leaves channel 1's state alone.
    float process (float x) noexcept { return processSample (0, x); }

    Stereo process (Stereo x) noexcept
    {
        const Stereo y = (b0 * x) + s1;
        s1 = (b1 * x) - (a1 * y) + s2;
        s2 = (b2 * x) - (a2 * y);
        return y;
    }

private:
    Coefficients::Ptr coefficients;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    Stereo s1 {}, s2 {};
};
