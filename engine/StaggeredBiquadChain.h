#pragma once

#include "engine/BiquadRegister.h"
#include "engine/FilterPair.h"

#include <array>

// A drive band's five filter pairs in series, optionally behind a front pair of two more,
// staggered one sample each and advanced together: two filters share each four-lane register
// (lanes 0 and 1 the first filter's two channels, lanes 2 and 3 the second's), the last filter
// has one to itself. One loop step moves every filter, so one sample's wait on the previous
// sample's result covers the whole chain instead of two filters. Each lane does exactly the
// arithmetic of FilterPair::Biquad::process on its own filter, and the gains multiply where they
// would between separate filters: the results are the same bits as running the filters one
// after the other. Copies the biquads in on construction and writes their state back on
// destruction.
class StaggeredBiquadChain
{
public:
    using Stereo = FilterPair::Stereo;
    using Lanes = int __attribute__ ((vector_size (16)));

    using Band = std::array<FilterPair*, 5>;
    using FrontPair = std::array<FilterPair*, 2>;

    explicit StaggeredBiquadChain (const Band& band) noexcept;
    StaggeredBiquadChain (const FrontPair& front, const Band& band) noexcept;
    ~StaggeredBiquadChain();

    // front and second hold one gain per frame (n of them); first is the same for every frame.
    struct Gains
    {
        const float* front;
        float first;
        const float* second;
    };

    // With a front pair: frontOut[i] = front[i] * p2 (p1 (in[i])), and the band runs on frontOut.
    // The band: out[i] = f5 (f4 (f3 (f2 (second[i] * f1 (first * bandIn[i]))))) for i < n, lanes
    // 0 and 1; lanes 2 and 3 of out come from the last filter's idle lanes, as in Biquad::process.
    // Without a front pair, bandIn is in and frontOut is not written. in and frontOut may be the
    // same: each frame is read before its front output is written. Built twice, with and
    // without AVX2's three-operand instructions, chosen at load (same results either way).
    void process (const Stereo* in, Stereo* frontOut, Stereo* out, int n, const Gains& gains) noexcept;

    struct Registers : BiquadRegister
    {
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

    static constexpr int maxRegisters = 4;
    using RegisterSet = std::array<Registers, maxRegisters>;

private:
    void load (const FilterPair* const* chain, int count) noexcept;

    RegisterSet filters;
    std::array<FilterPair*, 2 * maxRegisters - 1> pairs {};
    int numPairs = 0;
};
