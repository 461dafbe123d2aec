#pragma once

// What the four-lane code needs from the compiler, in one form that GCC (12 and later) and Clang
// both accept. Lane shuffles and the vector types are exact, so either compiler gives the same
// bits.

// Builds a function twice, with and without AVX2's three-operand instructions, and picks one at
// load time. Only where the toolchain can choose at load: x86-64 ELF with ifunc support. Elsewhere
// the function is built once for the baseline, which gives the same results.
#if defined(__x86_64__) && defined(__ELF__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define ZORVATH_CLONES_FOR_AVX2 __attribute__ ((target_clones ("avx2", "default")))
#endif
#endif
#ifndef ZORVATH_CLONES_FOR_AVX2
#define ZORVATH_CLONES_FOR_AVX2
#endif

namespace VectorLanes
{
// Lanes i0..i3 of the eight lanes of a (0-3) followed by b (4-7).
template <int i0, int i1, int i2, int i3, typename V>
__attribute__ ((always_inline)) inline V shuffle (V a, V b) noexcept
{
    return __builtin_shufflevector (a, b, i0, i1, i2, i3);
}
} // namespace VectorLanes
