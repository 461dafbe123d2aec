/*
 * Keeps the pair's copied coefficients in step with the bound JUCE set, and clears the state
 * without touching them.
 */
#include "engine/FilterPair.h"

void FilterPair::setCoefficients (Coefficients::Ptr set) noexcept
{
    coefficients = std::move (set);
    refresh();
}

void FilterPair::refresh() noexcept
{
    // A null or short set leaves the previous copy in place; the raw values are read as b0, b1,
    // b2, a1, a2.
    if (coefficients == nullptr || coefficients->coefficients.size() < 5)
        return;

    const float* c = coefficients->getRawCoefficients();
    biquad.b0 = Stereo{c[0], c[0], c[0], c[0]};
    biquad.b1 = Stereo{c[1], c[1], c[1], c[1]};
    biquad.b2 = Stereo{c[2], c[2], c[2], c[2]};
    biquad.a1 = Stereo{c[3], c[3], c[3], c[3]};
    biquad.a2 = Stereo{c[4], c[4], c[4], c[4]};
}

void FilterPair::reset() noexcept
{
    biquad.s1 = Stereo{};
    biquad.s2 = Stereo{};
}
