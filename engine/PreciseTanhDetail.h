#pragma once

#include <cstdint>

// tanh for the chain's single-precision samples, evaluated in double precision and rounded once,
// so the result is the float nearest to the true tanh (glibc's tanhf is allowed two units in the
// last place, and is much slower). Two lanes at a time: one stereo frame, or two mono samples.
namespace Tovrin::dsp
{
using Double2 = double __attribute__ ((vector_size (16)));
using Int2 = std::int64_t __attribute__ ((vector_size (16)));
using Float2 = float __attribute__ ((vector_size (8)));
using Double4 = double __attribute__ ((vector_size (32)));
using Int4 = std::int64_t __attribute__ ((vector_size (32)));
using Float4 = float __attribute__ ((vector_size (16)));

// The constants, both lanes of each. They live in another file on purpose: GCC would otherwise
// rebuild every one from a scalar on each call (no SSE3 in the baseline), doubling the cost.
enum TanhConstant
{
    magicConstant, // 1.5 * 2^52: adding it rounds to an integer
    log2eConstant,
    ln2HighConstant,
    ln2LowConstant,
    oneConstant,
    twoConstant,
    limitConstant,
    signConstant,   // -0.0: the sign bit alone
    expm1Constants, // 12 entries: 1 / (j + 1)! for j = 0..11
    numTanhConstants = expm1Constants + 12
};

extern const Double2* const tanhConstants;

// tanh a = (e^2a - 1) / (e^2a + 1), with e^2a - 1 formed without cancellation near zero. D is a
// vector of doubles, I the matching vector of 64-bit integers, c the constants in D's width.
template <typename D, typename I>
__attribute__ ((always_inline)) inline D tanhOfLanes (D x, const D* c) noexcept
{
    const D one = c[oneConstant];
    const D limit = c[limitConstant];
    const D magic = c[magicConstant];

    const I signBit = (I)x & (I)c[signConstant];
    const D a = (D)((I)x ^ signBit);

    // y = 2a = k ln2 + r with |r| <= ln2 / 2; beyond 40 tanh has long since rounded to 1.
    const D twice = a + a;
    const D y = twice < limit ? twice : limit;
    const D shifted = y * c[log2eConstant] + magic;
    const D k = shifted - magic;
    const D r = (y - k * c[ln2HighConstant]) - k * c[ln2LowConstant];

    // e^r - 1 = r (1 + r / 2 + ... + r^11 / 12!), in Estrin's form so that the dependency chain is
    // short and neighbouring samples overlap.
    const D* e = c + expm1Constants;
    const D r2 = r * r;
    const D r4 = r2 * r2;
    const D low =
        ((e[0] + e[1] * r) + r2 * (e[2] + e[3] * r)) + r4 * ((e[4] + e[5] * r) + r2 * (e[6] + e[7] * r));
    const D high = (e[8] + e[9] * r) + r2 * (e[10] + e[11] * r);
    const D q = r * (low + (r4 * r4) * high);

    const D scale = (D)(((I)shifted - (I)magic + 1023) << 52); // 2^k
    const D expm1 = scale * q + (scale - one);
    const D magnitude = expm1 / (expm1 + c[twoConstant]);

    // A NaN comes out as +-1; the chain guards its input, so none reaches here.
    return (D)((I)magnitude | signBit);
}

inline Double2 tanhOfDoubles (Double2 x) noexcept
{
    return tanhOfLanes<Double2, Int2> (x, tanhConstants);
}

// In place, for runs of samples: four at a time, using wider registers where the processor has
// them (the results are the same either way).
void tanhInPlace (float* samples, int count) noexcept;

// In place on lanes 0 and 1 of every 4-float frame (two channels); lanes 2 and 3 become 0.
void tanhOfStereoFrames (Float4* frames, int count) noexcept;

inline Float2 tanh (Float2 x) noexcept
{
    return __builtin_convertvector(tanhOfDoubles (__builtin_convertvector(x, Double2)), Float2);
}

inline float tanh (float x) noexcept
{
    return tanh (Float2{x, x})[0];
}
} // namespace Tovrin::dsp
