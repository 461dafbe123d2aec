#pragma once

#include "engine/FilterPair.h"

#include <array>

// Five filter pairs in series, staggered one sample each and advanced together: filters 1 and 2
// share one four-lane register, 3 and 4 another, 5 sits in a third (lanes 0 and 1 of each
// filter hold the two channels). One loop step moves all five, so one sample's wait on the
// previous sample's result covers five filters instead of two. Each lane does exactly the
// arithmetic of FilterPair::Biquad::process on its own filter: the results are the same bits as
// running the five one after the other. Copies the biquads in on construction and writes their
// state back on destruction.
class StaggeredFiveBiquads
{
public:
    using Stereo = FilterPair::Stereo;
    using Lanes = int __attribute__ ((vector_size (16)));

    explicit StaggeredFiveBiquads (const std::array<FilterPair*, 5>& filters) noexcept;
    ~StaggeredFiveBiquads();

    // out[i] = f5 (f4 (f3 (f2 (secondGain * f1 (firstGain * in[i]))))) for i < n, lanes 0 and 1;
    // lanes 2 and 3 of out come from the fifth filter's idle lanes, as in Biquad::process. Built
    // twice, with and without AVX2's three-operand instructions, chosen at load (same results
    // either way).
    void process (const Stereo* in, Stereo* out, int n, float firstGain, float secondGain) noexcept;

    // Coefficients and state of one register's filters, held in locals by process() so that its
    // stores to out cannot be taken for stores to them.
    struct Registers
    {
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

private:
    std::array<Registers, 3> filters;
    std::array<FilterPair*, 5> pairs;
};
