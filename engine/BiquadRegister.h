#pragma once

#include "engine/FilterPair.h"

// Coefficients and state of the biquads held lane by lane in one four-lane register. Each lane
// does exactly FilterPair::Biquad's arithmetic on its own filter. The staggered runner keeps
// these in locals while it works, so that its stores to the output cannot be taken for stores to
// the filter state.
struct BiquadRegister
{
    using Stereo = FilterPair::Stereo;
    using Lanes = int __attribute__ ((vector_size (16)));

    Stereo b0, b1, b2, a1, a2, s1, s2;

    __attribute__ ((always_inline)) Stereo step (Stereo x) noexcept
    {
        const Stereo y = (b0 * x) + s1;
        s1 = (b1 * x) - (a1 * y) + s2;
        s2 = (b2 * x) - (a2 * y);
        return y;
    }

    // A step whose new state is taken only in the lanes where keep is all ones.
    __attribute__ ((always_inline)) Stereo stepWhere (Stereo x, Lanes keep) noexcept
    {
        const Stereo old1 = s1, old2 = s2;
        const Stereo y = step (x);
        s1 = keep ? s1 : old1;
        s2 = keep ? s2 : old2;
        return y;
    }
};
