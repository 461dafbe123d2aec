// The four-lane values never cross a call between code built for different instruction sets:
// everything that handles them is inlined into the clones below.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/PreciseTanhDetail.h"
#include "engine/VectorPortability.h"

namespace Tovrin::dsp
{
namespace
{
// Fills every lane of a vector with one double; only the Double2 and Double4 forms are defined, so
// Constants can only be built in those two widths.
template <typename D>
constexpr D splat (double v) noexcept;

template <>
constexpr Double2 splat<Double2> (double v) noexcept
{
    return Double2{v, v};
}

template <>
constexpr Double4 splat<Double4> (double v) noexcept
{
    return Double4{v, v, v, v};
}

template <typename D>
struct Constants
{
    // Entries follow the TanhConstant enum order, because tanhOfLanes reads this array by those
    // enumerators; the last twelve are the expm1 series terms, so adding or moving an entry
    // without the enum shifts every lookup.
    D values[numTanhConstants]{
        splat<D> (6755399441055744.0),
        splat<D> (1.4426950408889634),
        splat<D> (6.93147180369123816490e-01),
        splat<D> (1.90821492927058770002e-10),
        splat<D> (1.0),
        splat<D> (2.0),
        splat<D> (40.0),
        splat<D> (-0.0),
        splat<D> (1.0),
        splat<D> (1.0 / 2.0),
        splat<D> (1.0 / 6.0),
        splat<D> (1.0 / 24.0),
        splat<D> (1.0 / 120.0),
        splat<D> (1.0 / 720.0),
        splat<D> (1.0 / 5040.0),
        splat<D> (1.0 / 40320.0),
        splat<D> (1.0 / 362880.0),
        splat<D> (1.0 / 3628800.0),
        splat<D> (1.0 / 39916800.0),
        splat<D> (1.0 / 479001600.0),
    };
};

// Built at compile time: the two-lane table backs tanhConstants, the four-lane one feeds
// tanhOfFour.
constexpr Constants<Double2> narrow{};
constexpr Constants<Double4> wide{};

// Inlined into each clone below, so that each builds it for its own instruction set.
__attribute__ ((always_inline)) inline Float4 tanhOfFour (Float4 x) noexcept
{
    // Widens four floats to doubles, runs the shared lane routine, and rounds once back to float.
    const auto d = __builtin_convertvector(x, Double4);
    return __builtin_convertvector((tanhOfLanes<Double4, Int4> (d, wide.values)), Float4);
}
} // namespace

// The pointer the header declares extern, so the header's inline two-lane path reads this
// compile-time table.
const Double2* const tanhConstants = narrow.values;

ZORVATH_CLONES_FOR_AVX2 void tanhInPlace (float* samples, int count) noexcept
{
    int i = 0;
    // Takes four samples per step while four remain; for count 10 the loop covers samples 0 to 7
    // and the scalar tail below does 8 and 9.
    for (; i + 3 < count; i += 4)
    {
        const auto t = tanhOfFour (Float4{samples[i], samples[i + 1], samples[i + 2], samples[i + 3]});
        for (int lane = 0; lane < 4; ++lane)
            samples[i + lane] = t[lane];
    }
    for (; i < count; ++i)
        samples[i] = tanh (samples[i]);
}

ZORVATH_CLONES_FOR_AVX2 void tanhOfStereoFrames (Float4* frames, int count) noexcept
{
    int i = 0;
    // Packs two stereo frames into one four-lane call, left and right of frame i then of frame i +
    // 1.
    for (; i + 1 < count; i += 2)
    {
        const auto t = tanhOfFour (Float4{frames[i][0], frames[i][1], frames[i + 1][0], frames[i + 1][1]});
        frames[i] = Float4{t[0], t[1], 0.0f, 0.0f};
        frames[i + 1] = Float4{t[2], t[3], 0.0f, 0.0f};
    }
    // An odd count leaves one frame, done with the two-lane tanh.
    if (i < count)
    {
        const auto t = tanh (Float2{frames[i][0], frames[i][1]});
        frames[i] = Float4{t[0], t[1], 0.0f, 0.0f};
    }
}
} // namespace Tovrin::dsp
