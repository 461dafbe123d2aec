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
    expm1Constants, // 12 entries: 1 / (j + 1)! for j = 0..11
    numTanhConstants = expm1Constants + 12
};

extern const Double2 tanhConstants[numTanhConstants];

// tanh a = (e^2a - 1) / (e^2a + 1), with e^2a - 1 formed without cancellation near zero.
inline Double2 tanhOfDoubles (Double2 x) noexcept
{
    const Double2* c = tanhConstants;
    const Double2 one = c[oneConstant];
    const Double2 limit = c[limitConstant];
    const Double2 magic = c[magicConstant];

    const Int2 signBit = (Int2) x & Int2 { INT64_MIN, INT64_MIN };
    const Double2 a = (Double2) ((Int2) x ^ signBit);

    // y = 2a = k ln2 + r with |r| <= ln2 / 2; beyond 40 tanh has long since rounded to 1.
    const Double2 twice = a + a;
    const Double2 y = twice < limit ? twice : limit;
    const Double2 shifted = y * c[log2eConstant] + magic;
    const Double2 k = shifted - magic;
    const Double2 r = (y - k * c[ln2HighConstant]) - k * c[ln2LowConstant];

    // e^r - 1 = r (1 + r / 2 + ... + r^11 / 12!), in Estrin's form so that the dependency chain is
    // short and neighbouring samples overlap.
    const Double2* e = c + expm1Constants;
    const Double2 r2 = r * r;
    const Double2 r4 = r2 * r2;
    const Double2 low = ((e[0] + e[1] * r) + r2 * (e[2] + e[3] * r)) + r4 * ((e[4] + e[5] * r) + r2 * (e[6] + e[7] * r));
    const Double2 high = (e[8] + e[9] * r) + r2 * (e[10] + e[11] * r);
    const Double2 q = r * (low + (r4 * r4) * high);

    const Double2 scale = (Double2) (((Int2) shifted - (Int2) magic + 1023) << 52); // 2^k
    const Double2 expm1 = scale * q + (scale - one);
    const Double2 magnitude = expm1 / (expm1 + c[twoConstant]);

    // A NaN comes out as +-1; the chain guards its input, so none reaches here.
    return (Double2) ((Int2) magnitude | signBit);
}

inline Float2 tanh (Float2 x) noexcept
{
    return __builtin_convertvector (tanhOfDoubles (__builtin_convertvector (x, Double2)), Float2);
}

inline float tanh (float x) noexcept
{
    return tanh (Float2 { x, x })[0];
}
} // namespace Tovrin::dsp
