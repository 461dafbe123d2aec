#include "engine/FilterPair.h"

void FilterPair::setCoefficients (Coefficients::Ptr set) noexcept
{
    coefficients = std::move (set);
    refresh();
}

void FilterPair::refresh() noexcept
{
    if (coefficients == nullptr || coefficients->coefficients.size() < 5)
        return;

    const float* c = coefficients->getRawCoefficients();
    b0 = c[0];
    b1 = c[1];
    b2 = c[2];
    a1 = c[3];
    a2 = c[4];
}

void FilterPair::reset() noexcept
{
    s1 = Stereo {};
    s2 = Stereo {};
}
