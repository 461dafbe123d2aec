#pragma once

#include "engine/BiquadRegister.h"
#include "engine/FilterPair.h"

#include <array>

// One to seven filter pairs in series, staggered one sample each and advanced together: two
// filters share each four-lane register (lanes 0 and 1 the first filter's two channels, lanes 2
// and 3 the second's, one sample behind); with an odd count the last filter has a register to
// itself. One loop step moves every filter, so one sample's wait on the previous sample's result
// covers the whole chain instead of one filter. Each lane does exactly the arithmetic of
// FilterPair::Biquad::process on its own filter, and the gains multiply where they would between
// separate filters: the results are the same bits as running the filters one after the other.
// Copies the biquads in on construction and writes their state back on destruction.
class StaggeredBiquadChain
{
public:
    using Stereo = FilterPair::Stereo;

    static constexpr int maxFilters = 7;

    // The first count (at most maxFilters) of filters, in the order the signal meets them. Inline,
    // so that a count known where the chain is made unrolls the loads.
    StaggeredBiquadChain (FilterPair* const* filters, int count) noexcept
    {
        numPairs = count < maxFilters ? count : maxFilters;
        for (int k = 0; k < numPairs; ++k)
            pairs[(size_t)k] = filters[k];

        for (int k = 0; k + 1 < numPairs; k += 2)
            registers[(size_t)k / 2] = joined (pairs[(size_t)k]->biquad, pairs[(size_t)k + 1]->biquad);
        if (numPairs % 2 == 1)
            registers[(size_t)numPairs / 2] = alone (pairs[(size_t)numPairs - 1]->biquad);
    }
    ~StaggeredBiquadChain();
    StaggeredBiquadChain (const StaggeredBiquadChain&) = delete;
    StaggeredBiquadChain& operator= (const StaggeredBiquadChain&) = delete;

    // out[i] = the chain's output for in[i], i < n, lanes 0 and 1 (the lanes 2 and 3 of a last
    // filter that has a register to itself are its idle lanes, as in Biquad::process; otherwise 0).
    // in and out may be the same.
    void process (const Stereo* in, Stereo* out, int n) noexcept;

    // A drive band of five filters, with a gain in front of its first filter (the same for every
    // frame) and one between its first and second (one per frame).
    struct BandGains
    {
        float first;
        const float* second;
    };
    // The chain holds five filters: the band alone.
    void processBand (const Stereo* in, Stereo* out, int n, const BandGains& gains) noexcept;
    // The chain holds seven filters: a front pair, whose output times front[i] is written to
    // frontOut[i], and the band behind it. in and frontOut may be the same: each frame is read
    // before its front output is written.
    void processFrontAndBand (const Stereo* in, Stereo* frontOut, const float* front, Stereo* out, int n,
                              const BandGains& gains) noexcept;

private:
    // Two filters in one register: lanes 0 and 1 of a, then lanes 0 and 1 of b.
    static BiquadRegister joined (const FilterPair::Biquad& a, const FilterPair::Biquad& b) noexcept
    {
        const auto low = [] (Stereo x, Stereo y) { return Stereo{x[0], x[1], y[0], y[1]}; };
        return {low (a.b0, b.b0), low (a.b1, b.b1), low (a.b2, b.b2), low (a.a1, b.a1),
                low (a.a2, b.a2), low (a.s1, b.s1), low (a.s2, b.s2)};
    }

    static BiquadRegister alone (const FilterPair::Biquad& a) noexcept
    {
        return {a.b0, a.b1, a.b2, a.a1, a.a2, a.s1, a.s2};
    }

    std::array<FilterPair*, maxFilters> pairs{};
    int numPairs = 0;
    std::array<BiquadRegister, (maxFilters + 1) / 2> registers{};
};
