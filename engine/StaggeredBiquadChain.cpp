// The four-lane values never cross a call between code built for different instruction sets:
// everything that handles them is inlined into the clones below.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/StaggeredBiquadChain.h"
#include "engine/VectorPortability.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace
{
using Stereo = StaggeredBiquadChain::Stereo;
using Lanes = StaggeredBiquadChain::Lanes;
using Registers = StaggeredBiquadChain::Registers;
using RegisterSet = StaggeredBiquadChain::RegisterSet;

// Lanes 0 and 1 of a, then lanes 0 and 1 of b.
__attribute__ ((always_inline)) inline Stereo lowHalves (Stereo a, Stereo b) noexcept
{
    return VectorLanes::shuffle<0, 1, 4, 5> (a, b);
}

// Lanes 2 and 3 of a, then lanes 0 and 1 of b.
__attribute__ ((always_inline)) inline Stereo highThenLow (Stereo a, Stereo b) noexcept
{
    return VectorLanes::shuffle<2, 3, 4, 5> (a, b);
}

Registers joined (const FilterPair::Biquad& a, const FilterPair::Biquad& b) noexcept
{
    return {{lowHalves (a.b0, b.b0), lowHalves (a.b1, b.b1), lowHalves (a.b2, b.b2), lowHalves (a.a1, b.a1),
             lowHalves (a.a2, b.a2), lowHalves (a.s1, b.s1), lowHalves (a.s2, b.s2)}};
}

Registers alone (const FilterPair::Biquad& a) noexcept
{
    return {{a.b0, a.b1, a.b2, a.a1, a.a2, a.s1, a.s2}};
}

// Step t runs filter k on frame t - k: only lanes whose frame lies inside the block may move on.
__attribute__ ((always_inline)) inline Lanes lanesInBlock (int t, int n, int firstFilter, bool last) noexcept
{
    const Lanes frame = t - (firstFilter + (last ? Lanes{} : Lanes{0, 0, 1, 1}));
    return (frame >= 0) & (frame < n);
}

// The chain in registers: the front pair (when there is one) in the first register, then the
// band's five filters in the next three. y holds each register's latest outputs.
template <bool withFront>
struct Chain
{
    static constexpr std::size_t numRegisters = withFront ? 4 : 3;
    static constexpr std::size_t band = withFront ? 1 : 0;
    static constexpr int lag = 2 * ((int)numRegisters - 1); // frames between input and output

    RegisterSet r;
    Stereo y[numRegisters]{};
    Stereo frontGain, bandGains;

    // One step: x from the frame and the previous outputs, then each register moves as move
    // says: all lanes, none, or only the first or second filter's lanes. Returns the front
    // pair's scaled output of two frames back.
    template <typename Move>
    __attribute__ ((always_inline)) Stereo advance (Stereo frame, Move move) noexcept
    {
        const Stereo zero{};
        Stereo x[numRegisters];
        Stereo front{};
        if constexpr (withFront)
        {
            x[0] = lowHalves (frame, y[0]);
            front = highThenLow (y[0], y[1]) * frontGain;
            x[1] = front * bandGains;
        }
        else
            x[0] = lowHalves (frame, y[0]) * bandGains;
        x[band + 1] = highThenLow (y[band], y[band + 1]);
        x[band + 2] = highThenLow (y[band + 1], zero);

        for (std::size_t k = 0; k < numRegisters; ++k)
            y[k] = move (k, r[k], x[k], y[k]);
        return front;
    }

    // Filling the stagger (draining = false, step j) or draining it (step n + j), on a block of
    // at least lag frames: which filters have a frame inside the block is known at compile time.
    template <int j, bool draining>
    __attribute__ ((always_inline)) void edgeStep (Stereo frame, Stereo* frontOut, Stereo* out,
                                                   int n) noexcept
    {
        const auto move = [] (std::size_t k, Registers& f, Stereo x, Stereo previous)
        {
            const int first = 2 * (int)k;
            const bool last = k == numRegisters - 1;
            const bool firstMoves = draining ? first > j : first <= j;
            const bool secondMoves = last ? firstMoves : draining ? first + 1 > j : first + 1 <= j;
            if (firstMoves && secondMoves)
                return f.step (x);
            if (firstMoves)
                return f.stepWhere (x, Lanes{-1, -1, 0, 0});
            if (secondMoves)
                return f.stepWhere (x, Lanes{0, 0, -1, -1});
            return previous;
        };
        const Stereo front = advance (frame, move);
        const int t = draining ? n + j : j;
        if (withFront && t >= 2 && t - 2 < n)
            frontOut[t - 2] = front;
        if (draining)
            out[t - lag] = y[numRegisters - 1];
    }

    template <std::size_t... j>
    __attribute__ ((always_inline)) void fill (const Stereo* in, Stereo* frontOut, Stereo* out, int n,
                                               std::index_sequence<j...>) noexcept
    {
        (edgeStep<(int)j, false> (in[j], frontOut, out, n), ...);
    }

    template <std::size_t... j>
    __attribute__ ((always_inline)) void drain (Stereo* frontOut, Stereo* out, int n,
                                                std::index_sequence<j...>) noexcept
    {
        (edgeStep<(int)j, true> (Stereo{}, frontOut, out, n), ...);
    }

    // A block shorter than the stagger: each step works out which lanes have a frame inside it.
    __attribute__ ((always_inline)) void runShort (const Stereo* in, Stereo* frontOut, Stereo* out,
                                                   int n) noexcept
    {
        const Stereo zero{};
        for (int t = 0; t < n + lag; ++t)
        {
            const auto move = [t, n] (std::size_t k, Registers& f, Stereo x, Stereo)
            { return f.stepWhere (x, lanesInBlock (t, n, 2 * (int)k, k == numRegisters - 1)); };
            const Stereo front = advance (t < n ? in[t] : zero, move);
            if (withFront && t >= 2 && t - 2 < n)
                frontOut[t - 2] = front;
            if (t >= lag)
                out[t - lag] = y[numRegisters - 1];
        }
    }

    __attribute__ ((always_inline)) void run (const Stereo* in, Stereo* frontOut, Stereo* out, int n) noexcept
    {
        if (n < lag)
        {
            runShort (in, frontOut, out, n);
            return;
        }

        fill (in, frontOut, out, n, std::make_index_sequence<(std::size_t)lag>());
        const auto all = [] (std::size_t, Registers& f, Stereo x, Stereo) { return f.step (x); };
        for (int t = lag; t < n; ++t)
        {
            const Stereo front = advance (in[t], all);
            if constexpr (withFront)
                frontOut[t - 2] = front;
            out[t - lag] = y[numRegisters - 1];
        }
        drain (frontOut, out, n, std::make_index_sequence<(std::size_t)lag>());
    }
};

// A free function: Clang does not link clones of member functions declared without them.
ZORVATH_CLONES_FOR_AVX2 void runStaggeredChain (RegisterSet& filters, int numPairs, const Stereo* in,
                                                Stereo* frontOut, Stereo* out, int n,
                                                StaggeredBiquadChain::Gains gains) noexcept
{
    if (n <= 0)
        return;

    // Multiplying by 1 changes nothing: lanes that need no gain pass unchanged.
    const Stereo bandGains{gains.first, gains.first, gains.second, gains.second};
    if (numPairs == 7)
    {
        Chain<true> chain{filters, {}, Stereo{gains.front, gains.front, 1.0f, 1.0f}, bandGains};
        chain.run (in, frontOut, out, n);
        filters = chain.r;
    }
    else
    {
        Chain<false> chain{filters, {}, Stereo{}, bandGains};
        chain.run (in, frontOut, out, n);
        filters = chain.r;
    }
}
} // namespace

StaggeredBiquadChain::StaggeredBiquadChain (const Band& band) noexcept
{
    load (band.data(), 5);
}

StaggeredBiquadChain::StaggeredBiquadChain (const FrontPair& front, const Band& band) noexcept
{
    const FilterPair* all[]{front[0], front[1], band[0], band[1], band[2], band[3], band[4]};
    load (all, 7);
}

void StaggeredBiquadChain::load (const FilterPair* const* chain, int count) noexcept
{
    numPairs = count;
    for (int k = 0; k < count; ++k)
        pairs[(size_t)k] = const_cast<FilterPair*> (chain[k]);
    for (int k = 0; k + 1 < count; k += 2)
        filters[(size_t)k / 2] = joined (chain[k]->biquad, chain[k + 1]->biquad);
    filters[(size_t)count / 2] = alone (chain[count - 1]->biquad);
}

StaggeredBiquadChain::~StaggeredBiquadChain()
{
    for (int k = 0; k + 1 < numPairs; ++k)
    {
        const auto& r = filters[(size_t)k / 2];
        const int lane = 2 * (k % 2);
        pairs[(size_t)k]->biquad.s1 = Stereo{r.s1[lane], r.s1[lane + 1], 0.0f, 0.0f};
        pairs[(size_t)k]->biquad.s2 = Stereo{r.s2[lane], r.s2[lane + 1], 0.0f, 0.0f};
    }
    const auto& last = filters[(size_t)numPairs / 2];
    pairs[(size_t)numPairs - 1]->biquad.s1 = last.s1;
    pairs[(size_t)numPairs - 1]->biquad.s2 = last.s2;
}

void StaggeredBiquadChain::process (const Stereo* in, Stereo* frontOut, Stereo* out, int n,
                                    Gains gains) noexcept
{
    runStaggeredChain (filters, numPairs, in, frontOut, out, n, gains);
}
