#pragma once

#include <juce_dsp/juce_dsp.h>

// Two biquads, channel 0 and channel 1, sharing one coefficient set. The arithmetic is exactly
// that of juce::dsp::IIR::Filter<float>::processSample (transposed direct form II), but both
// channels' states sit side by side so a stereo sample runs through both lanes at once, and the
// coefficients are copied out of the shared set so the sample loop need not chase a pointer.
class FilterPair
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    // Lanes 0 and 1 carry the two channels; the other two stay zero. A full register lets the
    // coefficients be used straight from memory.
    using Stereo = float __attribute__ ((vector_size (16)));

    // Coefficients (each in both lanes) and the two channels' state: plain data that a sample
    // loop can copy into registers and write back afterwards.
    struct Biquad
    {
        Stereo b0{1.0f, 1.0f, 1.0f, 1.0f}, b1{}, b2{}, a1{}, a2{};
        Stereo s1{}, s2{};

        Stereo process (Stereo x) noexcept
        {
            const Stereo y = (b0 * x) + s1;
            s1 = (b1 * x) - (a1 * y) + s2;
            s2 = (b2 * x) - (a2 * y);
            return y;
        }

        // Channel 0 only: a mono stream leaves channel 1's state alone.
        float process (float x) noexcept { return processSample (0, x); }

        float processSample (int channel, float x) noexcept
        {
            const float y = (b0[0] * x) + s1[channel];
            s1[channel] = (b1[0] * x) - (a1[0] * y) + s2[channel];
            s2[channel] = (b2[0] * x) - (a2[0] * y);
            return y;
        }
    };

    // Binds the pair to a set and copies its current values.
    void setCoefficients (Coefficients::Ptr set) noexcept;

    // Copies the bound set's values again, after they were redesigned in place.
    void refresh() noexcept;

    // Clears both channels' state.
    void reset() noexcept;

    const Coefficients* getCoefficients() const noexcept { return coefficients.get(); }

    float processSample (int channel, float x) noexcept { return biquad.processSample (channel, x); }

    Biquad biquad;

private:
    Coefficients::Ptr coefficients;
};
