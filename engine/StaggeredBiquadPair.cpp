// The four-lane values never cross a call between code built for different instruction sets:
// everything that handles them is inlined into the clones below.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/StaggeredBiquadPair.h"

namespace
{
using Stereo = FilterPair::Stereo;
using Registers = StaggeredBiquadPair::Registers;

// Lanes 0 and 1 of a, then lanes 0 and 1 of b.
Stereo join (Stereo a, Stereo b) noexcept
{
    return Stereo{a[0], a[1], b[0], b[1]};
}

// A free function: Clang does not link clones of member functions declared without them.
ZORVATH_CLONES_FOR_AVX2 void runStaggeredPair (Registers& filters, const Stereo* in, Stereo* out, int n,
                                               float firstGain, float secondGain) noexcept
{
    if (n <= 0)
        return;

    const Stereo gains{firstGain, firstGain, secondGain, secondGain};
    const Stereo zero{};
    Registers f = filters;

    // The second filter has nothing to do yet.
    Stereo y = f.stepKeeping<0, 1, 6, 7> (StaggeredBiquadPair::lowHalf (in[0], zero) * gains);
    // Multiplying by 1 changes nothing, so unit gains skip the multiplication and its latency in
    // the loop-carried chain.
    if (firstGain == 1.0f && secondGain == 1.0f)
        for (int i = 1; i < n; ++i)
        {
            y = f.step (StaggeredBiquadPair::lowHalf (in[i], y));
            out[i - 1] = StaggeredBiquadPair::highHalf (y, zero);
        }
    else
        for (int i = 1; i < n; ++i)
        {
            y = f.step (StaggeredBiquadPair::lowHalf (in[i], y) * gains);
            out[i - 1] = StaggeredBiquadPair::highHalf (y, zero);
        }
    // The first filter is done: only the second takes its last sample.
    y = f.stepKeeping<4, 5, 2, 3> (StaggeredBiquadPair::lowHalf (zero, y) * gains);
    out[n - 1] = StaggeredBiquadPair::highHalf (y, zero);
    filters = f;
}
} // namespace

StaggeredBiquadPair::StaggeredBiquadPair (FilterPair& first, FilterPair& second) noexcept
    : firstPair (first), secondPair (second)
{
    const auto& f = first.biquad;
    const auto& s = second.biquad;
    filters = Registers{{join (f.b0, s.b0), join (f.b1, s.b1), join (f.b2, s.b2), join (f.a1, s.a1),
                         join (f.a2, s.a2), join (f.s1, s.s1), join (f.s2, s.s2)}};
}

StaggeredBiquadPair::~StaggeredBiquadPair()
{
    const auto& s1 = filters.s1;
    const auto& s2 = filters.s2;
    firstPair.biquad.s1 = Stereo{s1[0], s1[1], 0.0f, 0.0f};
    firstPair.biquad.s2 = Stereo{s2[0], s2[1], 0.0f, 0.0f};
    secondPair.biquad.s1 = Stereo{s1[2], s1[3], 0.0f, 0.0f};
    secondPair.biquad.s2 = Stereo{s2[2], s2[3], 0.0f, 0.0f};
}

void StaggeredBiquadPair::process (const Stereo* in, Stereo* out, int n, float firstGain,
                                   float secondGain) noexcept
{
    runStaggeredPair (filters, in, out, n, firstGain, secondGain);
}
