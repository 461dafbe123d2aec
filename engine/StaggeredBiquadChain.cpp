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
using Lanes = BiquadRegister::Lanes;
using RegisterSet = std::array<BiquadRegister, (StaggeredBiquadChain::maxFilters + 1) / 2>;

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

// Step t runs filter k on frame t - k: only lanes whose frame lies inside the block may move on.
__attribute__ ((always_inline)) inline Lanes lanesInBlock (int t, int n, int firstFilter,
                                                           bool single) noexcept
{
    const Lanes frame = t - (firstFilter + (single ? Lanes{} : Lanes{0, 0, 1, 1}));
    return (frame >= 0) & (frame < n);
}

// The gains a run multiplies by: none, those of a drive band, or those of a front pair and a band.
enum class Gains
{
    none,
    band,
    frontAndBand
};

struct RunGains
{
    const float* front; // per frame
    float first;
    const float* second; // per frame
};

// The chain in registers, filters 2k and 2k + 1 in register k. y holds each register's latest
// outputs.
template <int numFilters, Gains gainsKind>
struct Chain
{
    static constexpr std::size_t numRegisters = (numFilters + 1) / 2;
    static constexpr bool lastAlone = numFilters % 2 == 1;
    static constexpr bool withFront = gainsKind == Gains::frontAndBand;
    static constexpr std::size_t band = withFront ? 1 : 0; // the register the band starts in
    static constexpr int lag = numFilters - 1;             // frames between input and output

    RegisterSet r;
    Stereo y[numRegisters]{};
    RunGains gains;
    int numFrames;

    static constexpr bool single (std::size_t k) noexcept { return lastAlone && k == numRegisters - 1; }

    struct StepGains
    {
        Stereo front, band;
    };

    // The gains of step t: the front pair's output is frame t - 2, the band's second filter takes
    // frame t - 1 (t - 3 behind a front pair). Lanes of a frame outside the block do not move, so
    // any gain serves them; clamped keeps the reads inside the arrays.
    template <bool clamped>
    __attribute__ ((always_inline)) StepGains gainsAt (int t) const noexcept
    {
        StepGains g{};
        if constexpr (gainsKind != Gains::none)
        {
            const auto at = [&] (const float* values, int frame)
            {
                if constexpr (clamped)
                    frame = std::clamp (frame, 0, numFrames - 1);
                return values[frame];
            };
            const float second = at (gains.second, withFront ? t - 3 : t - 1);
            g.band = Stereo{gains.first, gains.first, second, second};
            if constexpr (withFront)
            {
                const float front = at (gains.front, t - 2);
                g.front = Stereo{front, front, 1.0f, 1.0f};
            }
        }
        return g;
    }

    // One step: x from the frame and the previous outputs, then each register moves as move
    // says: all lanes, none, or only the first or second filter's lanes. Returns the front
    // pair's scaled output of two frames back.
    template <typename Move>
    __attribute__ ((always_inline)) Stereo advance (Stereo frame, Move move, const StepGains& g) noexcept
    {
        const Stereo zero{};
        Stereo x[numRegisters];
        Stereo front{};
        x[0] = lowHalves (frame, single (0) ? zero : y[0]);
        if constexpr (withFront)
        {
            front = highThenLow (y[0], y[1]) * g.front;
            x[1] = front * g.band;
        }
        else if constexpr (gainsKind == Gains::band)
            x[0] = x[0] * g.band;
        for (std::size_t k = band + 1; k < numRegisters; ++k)
            x[k] = highThenLow (y[k - 1], single (k) ? zero : y[k]);

        for (std::size_t k = 0; k < numRegisters; ++k)
            y[k] = move (k, r[k], x[k], y[k]);
        return front;
    }

    // The last filter's output: a register of its own gives all its lanes.
    __attribute__ ((always_inline)) Stereo output() const noexcept
    {
        if constexpr (lastAlone)
            return y[numRegisters - 1];
        else
            return highThenLow (y[numRegisters - 1], Stereo{});
    }

    // Filling the stagger (draining = false, step j) or draining it (step n + j), on a block of
    // at least lag frames: which filters have a frame inside the block is known at compile time.
    template <int j, bool draining>
    __attribute__ ((always_inline)) void edgeStep (Stereo frame, Stereo* frontOut, Stereo* out,
                                                   int n) noexcept
    {
        const auto move = [] (std::size_t k, BiquadRegister& f, Stereo x, Stereo previous)
        {
            const int first = 2 * (int)k;
            const bool firstMoves = draining ? first > j : first <= j;
            const bool secondMoves = single (k) ? firstMoves : draining ? first + 1 > j : first + 1 <= j;
            if (firstMoves && secondMoves)
                return f.step (x);
            if (firstMoves)
                return f.stepWhere (x, Lanes{-1, -1, 0, 0});
            if (secondMoves)
                return f.stepWhere (x, Lanes{0, 0, -1, -1});
            return previous;
        };
        const int t = draining ? n + j : j;
        const Stereo front = advance (frame, move, gainsAt<true> (t));
        if (withFront && t >= 2 && t - 2 < n)
            frontOut[t - 2] = front;
        if (draining)
            out[t - lag] = output();
    }

    template <std::size_t... j>
    __attribute__ ((always_inline)) void
    fill ([[maybe_unused]] const Stereo* in, [[maybe_unused]] Stereo* frontOut, [[maybe_unused]] Stereo* out,
          [[maybe_unused]] int n, std::index_sequence<j...>) noexcept
    {
        (edgeStep<(int)j, false> (in[j], frontOut, out, n), ...);
    }

    template <std::size_t... j>
    __attribute__ ((always_inline)) void drain ([[maybe_unused]] Stereo* frontOut,
                                                [[maybe_unused]] Stereo* out, [[maybe_unused]] int n,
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
            const auto move = [t, n] (std::size_t k, BiquadRegister& f, Stereo x, Stereo)
            { return f.stepWhere (x, lanesInBlock (t, n, 2 * (int)k, single (k))); };
            const Stereo front = advance (t < n ? in[t] : zero, move, gainsAt<true> (t));
            if (withFront && t >= 2 && t - 2 < n)
                frontOut[t - 2] = front;
            if (t >= lag)
                out[t - lag] = output();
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
        const auto all = [] (std::size_t, BiquadRegister& f, Stereo x, Stereo) { return f.step (x); };
        for (int t = lag; t < n; ++t)
        {
            const Stereo front = advance (in[t], all, gainsAt<false> (t));
            if constexpr (withFront)
                frontOut[t - 2] = front;
            out[t - lag] = output();
        }
        drain (frontOut, out, n, std::make_index_sequence<(std::size_t)lag>());
    }
};

template <int numFilters, Gains gainsKind>
__attribute__ ((always_inline)) inline void runChain (RegisterSet& filters, const Stereo* in,
                                                      Stereo* frontOut, Stereo* out, int n,
                                                      const RunGains& gains) noexcept
{
    Chain<numFilters, gainsKind> chain{filters, {}, gains, n};
    chain.run (in, frontOut, out, n);
    filters = chain.r;
}

// A free function: Clang does not link clones of member functions declared without them.
ZORVATH_CLONES_FOR_AVX2 void runStaggered (RegisterSet& filters, int numFilters, Gains gainsKind,
                                           const Stereo* in, Stereo* frontOut, Stereo* out, int n,
                                           const RunGains& gains) noexcept
{
    if (n <= 0)
        return;

    if (gainsKind == Gains::band)
        return runChain<5, Gains::band> (filters, in, frontOut, out, n, gains);
    if (gainsKind == Gains::frontAndBand)
        return runChain<7, Gains::frontAndBand> (filters, in, frontOut, out, n, gains);

    switch (numFilters)
    {
        case 1:
            return runChain<1, Gains::none> (filters, in, frontOut, out, n, gains);
        case 2:
            return runChain<2, Gains::none> (filters, in, frontOut, out, n, gains);
        case 3:
            return runChain<3, Gains::none> (filters, in, frontOut, out, n, gains);
        case 4:
            return runChain<4, Gains::none> (filters, in, frontOut, out, n, gains);
        case 5:
            return runChain<5, Gains::none> (filters, in, frontOut, out, n, gains);
        case 6:
            return runChain<6, Gains::none> (filters, in, frontOut, out, n, gains);
        default:
            return runChain<7, Gains::none> (filters, in, frontOut, out, n, gains);
    }
}
} // namespace

// A filter that shared a register keeps its two channels' state and zeros in the idle lanes; a
// filter with a register of its own takes all four lanes back.
StaggeredBiquadChain::~StaggeredBiquadChain()
{
    const int shared = numPairs - numPairs % 2;
    for (int k = 0; k < shared; ++k)
    {
        const auto& r = registers[(size_t)k / 2];
        const int lane = 2 * (k % 2);
        pairs[(size_t)k]->biquad.s1 = Stereo{r.s1[lane], r.s1[lane + 1], 0.0f, 0.0f};
        pairs[(size_t)k]->biquad.s2 = Stereo{r.s2[lane], r.s2[lane + 1], 0.0f, 0.0f};
    }
    if (shared < numPairs)
    {
        const auto& last = registers[(size_t)numPairs / 2];
        pairs[(size_t)numPairs - 1]->biquad.s1 = last.s1;
        pairs[(size_t)numPairs - 1]->biquad.s2 = last.s2;
    }
}

void StaggeredBiquadChain::process (const Stereo* in, Stereo* out, int n) noexcept
{
    runStaggered (registers, numPairs, Gains::none, in, nullptr, out, n, {nullptr, 1.0f, nullptr});
}

void StaggeredBiquadChain::processBand (const Stereo* in, Stereo* out, int n, const BandGains& gains) noexcept
{
    jassert (numPairs == 5);
    runStaggered (registers, numPairs, Gains::band, in, nullptr, out, n,
                  {nullptr, gains.first, gains.second});
}

void StaggeredBiquadChain::processFrontAndBand (const Stereo* in, Stereo* frontOut, const float* front,
                                                Stereo* out, int n, const BandGains& gains) noexcept
{
    jassert (numPairs == 7);
    runStaggered (registers, numPairs, Gains::frontAndBand, in, frontOut, out, n,
                  {front, gains.first, gains.second});
}
