#pragma once

#include "engine/FilterPair.h"

// Coefficients and state of the biquads held lane by lane in one four-lane register. Each lane
// does exactly FilterPair::Biquad's arithmetic on its own filter. The staggered runners keep
// these in locals while they work, so that their stores to the output cannot be taken for
// stores to the filter state.
struct BiquadRegister
{
    using Stereo = FilterPair::Stereo;

    Stereo b0, b1, b2, a1, a2, s1, s2;

    __attribute__ ((always_inline)) Stereo step (Stereo x) noexcept
    {
        const Stereo y = (b0 * x) + s1;
        s1 = (b1 * x) - (a1 * y) + s2;
        s2 = (b2 * x) - (a2 * y);
        return y;
    }
};
