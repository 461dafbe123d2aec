#include "engine/StaggeredBiquadPair.h"

namespace
{
using Stereo = FilterPair::Stereo;

// Lanes 0 and 1 of a, then lanes 0 and 1 of b.
Stereo join (Stereo a, Stereo b) noexcept
{
    return Stereo { a[0], a[1], b[0], b[1] };
}
} // namespace

StaggeredBiquadPair::StaggeredBiquadPair (FilterPair& first, FilterPair& second) noexcept
    : firstPair (first), secondPair (second)
{
    const auto& f = first.biquad;
    const auto& s = second.biquad;
    b0 = join (f.b0, s.b0);
    b1 = join (f.b1, s.b1);
    b2 = join (f.b2, s.b2);
    a1 = join (f.a1, s.a1);
    a2 = join (f.a2, s.a2);
    s1 = join (f.s1, s.s1);
    s2 = join (f.s2, s.s2);
}

StaggeredBiquadPair::~StaggeredBiquadPair()
{
    firstPair.biquad.s1 = Stereo { s1[0], s1[1], 0.0f, 0.0f };
    firstPair.biquad.s2 = Stereo { s2[0], s2[1], 0.0f, 0.0f };
    secondPair.biquad.s1 = Stereo { s1[2], s1[3], 0.0f, 0.0f };
    secondPair.biquad.s2 = Stereo { s2[2], s2[3], 0.0f, 0.0f };
}
