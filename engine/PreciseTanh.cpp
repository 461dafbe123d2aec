#include "engine/PreciseTanhDetail.h"

namespace Tovrin::dsp
{
namespace
{
constexpr Double2 splat (double v) noexcept
{
    return Double2 { v, v };
}
} // namespace

const Double2 tanhConstants[numTanhConstants] {
    splat (6755399441055744.0),
    splat (1.4426950408889634),
    splat (6.93147180369123816490e-01),
    splat (1.90821492927058770002e-10),
    splat (1.0),
    splat (2.0),
    splat (40.0),
    splat (1.0),
    splat (1.0 / 2.0),
    splat (1.0 / 6.0),
    splat (1.0 / 24.0),
    splat (1.0 / 120.0),
    splat (1.0 / 720.0),
    splat (1.0 / 5040.0),
    splat (1.0 / 40320.0),
    splat (1.0 / 362880.0),
    splat (1.0 / 3628800.0),
    splat (1.0 / 39916800.0),
    splat (1.0 / 479001600.0),
};
} // namespace Tovrin::dsp
