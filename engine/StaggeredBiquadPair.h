#pragma once

#include "engine/BiquadRegister.h"
#include "engine/FilterPair.h"
#include "engine/VectorPortability.h"

// Two filter pairs in series, run in one four-lane register: lanes 0 and 1 hold the first
// filter (both channels), lanes 2 and 3 the second, one sample behind. Each lane does exactly
// the arithmetic of FilterPair::Biquad::process on its own filter, so the results are the same
// bits as running the two filters one after the other; the register just does twice the work
// per step. Copies the two biquads in on construction and writes them back on destruction.
class StaggeredBiquadPair
{
public:
    using Stereo = FilterPair::Stereo;

    StaggeredBiquadPair (FilterPair& first, FilterPair& second) noexcept;
    ~StaggeredBiquadPair();

    // out[i] = second (secondGain * first (firstGain * in[i])) for i < n, lanes 0 and 1; lanes 2
    // and 3 of out are 0. A gain of 1 leaves its input untouched, bit for bit. Built twice, with
    // and without AVX2's three-operand instructions, chosen at load (same results either way).
    void process (const Stereo* in, Stereo* out, int n, float firstGain, float secondGain) noexcept;

    // Lanes 0, 1 of a, then lanes 0, 1 of b.
    __attribute__ ((always_inline)) static Stereo lowHalf (Stereo a, Stereo b) noexcept
    {
        return VectorLanes::shuffle<0, 1, 4, 5> (a, b);
    }
    // Lanes 2, 3 of a, then lanes 2, 3 of b.
    __attribute__ ((always_inline)) static Stereo highHalf (Stereo a, Stereo b) noexcept
    {
        return VectorLanes::shuffle<2, 3, 6, 7> (a, b);
    }

    struct Registers : BiquadRegister
    {
        // A step whose new state is taken only where the lanes choose it (0-3: new, 4-7: old).
        template <int i0, int i1, int i2, int i3>
        __attribute__ ((always_inline)) Stereo stepKeeping (Stereo x) noexcept
        {
            const Stereo old1 = s1, old2 = s2;
            const Stereo y = step (x);
            s1 = VectorLanes::shuffle<i0, i1, i2, i3> (s1, old1);
            s2 = VectorLanes::shuffle<i0, i1, i2, i3> (s2, old2);
            return y;
        }
    };

private:
    Registers filters;
    FilterPair& firstPair;
    FilterPair& secondPair;
};
