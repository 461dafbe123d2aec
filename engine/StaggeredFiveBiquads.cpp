// The four-lane values never cross a call between code built for different instruction sets:
// everything that handles them is inlined into the clones below.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/StaggeredFiveBiquads.h"

#include <algorithm>

namespace
{
using Stereo = StaggeredFiveBiquads::Stereo;
using Lanes = StaggeredFiveBiquads::Lanes;
using Registers = StaggeredFiveBiquads::Registers;

// Lanes 0 and 1 of a, then lanes 0 and 1 of b.
__attribute__ ((always_inline)) inline Stereo lowHalves (Stereo a, Stereo b) noexcept
{
    return __builtin_shuffle (a, b, Lanes { 0, 1, 4, 5 });
}

// Lanes 2 and 3 of a, then lanes 0 and 1 of b.
__attribute__ ((always_inline)) inline Stereo highThenLow (Stereo a, Stereo b) noexcept
{
    return __builtin_shuffle (a, b, Lanes { 2, 3, 4, 5 });
}

Registers joined (const FilterPair::Biquad& a, const FilterPair::Biquad& b) noexcept
{
    return { lowHalves (a.b0, b.b0), lowHalves (a.b1, b.b1), lowHalves (a.b2, b.b2), lowHalves (a.a1, b.a1),
             lowHalves (a.a2, b.a2), lowHalves (a.s1, b.s1), lowHalves (a.s2, b.s2) };
}

// The inputs of one step: the new frame for filter 1, each other filter the previous step's
// output of the filter before it. y holds the previous step's outputs, two filters a register.
struct Inputs
{
    Stereo firstTwo, nextTwo, fifth;
};

__attribute__ ((always_inline)) inline Inputs inputsOf (Stereo frame, const Stereo (&y)[3], Stereo gains) noexcept
{
    const Stereo zero {};
    return { lowHalves (frame, y[0]) * gains, highThenLow (y[0], y[1]), highThenLow (y[1], zero) };
}

// Step t runs filter k on frame t - k: only lanes whose frame lies inside the block may move on.
__attribute__ ((always_inline)) inline Lanes lanesInBlock (int t, int n, Lanes filterOfLane) noexcept
{
    const Lanes frame = t - filterOfLane;
    return (frame >= 0) & (frame < n);
}
} // namespace

StaggeredFiveBiquads::StaggeredFiveBiquads (const std::array<FilterPair*, 5>& five) noexcept : pairs (five)
{
    const auto& e = five[4]->biquad;
    filters = { joined (five[0]->biquad, five[1]->biquad), joined (five[2]->biquad, five[3]->biquad),
                Registers { e.b0, e.b1, e.b2, e.a1, e.a2, e.s1, e.s2 } };
}

StaggeredFiveBiquads::~StaggeredFiveBiquads()
{
    for (size_t k = 0; k < 4; ++k)
    {
        const auto& r = filters[k / 2];
        const int lane = 2 * (int)(k % 2);
        pairs[k]->biquad.s1 = Stereo { r.s1[lane], r.s1[lane + 1], 0.0f, 0.0f };
        pairs[k]->biquad.s2 = Stereo { r.s2[lane], r.s2[lane + 1], 0.0f, 0.0f };
    }
    pairs[4]->biquad.s1 = filters[2].s1;
    pairs[4]->biquad.s2 = filters[2].s2;
}

__attribute__ ((target_clones ("avx2", "default"))) void
    StaggeredFiveBiquads::process (const Stereo* in, Stereo* out, int n, float firstGain, float secondGain) noexcept
{
    if (n <= 0)
        return;

    const Stereo gains { firstGain, firstGain, secondGain, secondGain };
    const Stereo zero {};
    Registers a = filters[0], b = filters[1], c = filters[2];
    Stereo y[3] {};

    // Filling and draining the stagger: lanes whose frame is outside the block keep their state.
    const auto edgeStep = [&] (int t)
    {
        const Inputs x = inputsOf (t < n ? in[t] : zero, y, gains);
        y[0] = a.stepWhere (x.firstTwo, lanesInBlock (t, n, Lanes { 0, 0, 1, 1 }));
        y[1] = b.stepWhere (x.nextTwo, lanesInBlock (t, n, Lanes { 2, 2, 3, 3 }));
        y[2] = c.stepWhere (x.fifth, lanesInBlock (t, n, Lanes { 4, 4, 4, 4 }));
        if (t >= 4 && t - 4 < n)
            out[t - 4] = y[2];
    };

    for (int t = 0; t < 4; ++t)
        edgeStep (t);
    for (int t = 4; t < n; ++t)
    {
        const Inputs x = inputsOf (in[t], y, gains);
        y[0] = a.step (x.firstTwo);
        y[1] = b.step (x.nextTwo);
        y[2] = c.step (x.fifth);
        out[t - 4] = y[2];
    }
    for (int t = std::max (4, n); t < n + 4; ++t)
        edgeStep (t);

    filters = { a, b, c };
}
