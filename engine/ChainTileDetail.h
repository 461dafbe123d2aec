#pragma once

#include "engine/FilterPair.h"
#include "engine/PreciseTanhDetail.h"
#include "engine/SignalChain.h"
#include "engine/VectorPortability.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

// The sample-level helpers the chain's stages share: guards and tiles of frames in and out of
// the channel buffers.
namespace ChainTile
{
using Stereo = FilterPair::Stereo;

inline float guard (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

// tanh over a run of frames.
inline void tanhInPlace (Stereo* frames, int count) noexcept
{
    Tovrin::dsp::tanhOfStereoFrames (frames, count);
}

// Four frames at a time: both channels' samples are guarded and scaled in whole registers, then
// spread out into frames. Each sample meets the same guard and multiplication as frame by frame.
using Mask = std::int32_t __attribute__ ((vector_size (16)));

inline Stereo loadFour (const float* p) noexcept
{
    Stereo v;
    __builtin_memcpy (&v, p, sizeof v);
    return v;
}

inline void storeFour (float* p, Stereo v) noexcept
{
    __builtin_memcpy (p, &v, sizeof v);
}

// Infinite and NaN samples become 0: only for those is x - x not 0.
inline Stereo guardFour (Stereo x) noexcept
{
    return (Stereo)((Mask)x & ((x - x) == 0.0f));
}

// A staged sample is held within this magnitude, far above any real level: a finite but huge
// host sample must not be carried past the largest float by the gains ahead of the filters (an
// infinity there turns their state into NaN for good). Nothing inside the chain overflows from
// this level, the grit's squared term included.
constexpr float stagedLimit = 1.0e9f;

inline float limitStaged (float x) noexcept
{
    return std::min (std::max (x, -stagedLimit), stagedLimit);
}

inline Stereo limitStaged (Stereo x) noexcept
{
    const Stereo high{stagedLimit, stagedLimit, stagedLimit, stagedLimit};
    const Stereo low = -high;
    x = x < low ? low : x;
    return x > high ? high : x;
}

// x = the guarded input times gains, frame by frame; without a right channel (mono) the frames
// carry the left channel in lane 0 and zeros elsewhere.
inline void loadTile (Stereo* x, const float* left, const float* right, int n, const float* gains) noexcept
{
    if (right == nullptr)
    {
        for (int i = 0; i < n; ++i)
            x[i] = limitStaged (Stereo{guard (left[i]), 0.0f, 0.0f, 0.0f} * gains[i]);
        return;
    }

    int i = 0;
    const Stereo zero{};
    for (; i + 3 < n; i += 4)
    {
        const Stereo gain = loadFour (gains + i);
        const Stereo l = limitStaged (guardFour (loadFour (left + i)) * gain);
        const Stereo r = limitStaged (guardFour (loadFour (right + i)) * gain);
        const Stereo low = VectorLanes::shuffle<0, 4, 1, 5> (l, r);
        const Stereo high = VectorLanes::shuffle<2, 6, 3, 7> (l, r);
        x[i] = VectorLanes::shuffle<0, 1, 4, 5> (low, zero);
        x[i + 1] = VectorLanes::shuffle<2, 3, 4, 5> (low, zero);
        x[i + 2] = VectorLanes::shuffle<0, 1, 4, 5> (high, zero);
        x[i + 3] = VectorLanes::shuffle<2, 3, 4, 5> (high, zero);
    }
    for (; i < n; ++i)
        x[i] = limitStaged (Stereo{guard (left[i]), guard (right[i]), 0.0f, 0.0f} * gains[i]);
}

// The output samples are gains times x, frame by frame; without a right channel only lane 0.
inline void storeTile (const Stereo* x, float* left, float* right, int n, const float* gains) noexcept
{
    if (right == nullptr)
    {
        for (int i = 0; i < n; ++i)
            left[i] = gains[i] * x[i][0];
        return;
    }

    int i = 0;
    for (; i + 3 < n; i += 4)
    {
        const Stereo first = VectorLanes::shuffle<0, 1, 4, 5> (x[i], x[i + 1]);
        const Stereo second = VectorLanes::shuffle<0, 1, 4, 5> (x[i + 2], x[i + 3]);
        const Stereo gain = loadFour (gains + i);
        storeFour (left + i, gain * VectorLanes::shuffle<0, 2, 4, 6> (first, second));
        storeFour (right + i, gain * VectorLanes::shuffle<1, 3, 5, 7> (first, second));
    }
    for (; i < n; ++i)
    {
        const Stereo y = gains[i] * x[i];
        left[i] = y[0];
        right[i] = y[1];
    }
}

struct GuardedPeak
{
    float peak;
    bool hadNonFinite;
};

// Replaces every infinite or NaN sample by 0 and finds the largest |x| of the result, four
// samples at a time: the maximum is the same whichever way the samples are grouped.
inline GuardedPeak guardAndMeasure (float* samples, int n) noexcept
{
    const Mask magnitudeBits{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
    Stereo peaks{};
    Mask finite{-1, -1, -1, -1};
    int i = 0;
    for (; i + 3 < n; i += 4)
    {
        const Stereo x = loadFour (samples + i);
        const Mask isFinite = (x - x) == 0.0f;
        finite &= isFinite;
        const Stereo a = (Stereo)((Mask)x & magnitudeBits & isFinite);
        storeFour (samples + i, (Stereo)((Mask)x & isFinite));
        peaks = peaks < a ? a : peaks;
    }
    bool hadNonFinite = (finite[0] & finite[1] & finite[2] & finite[3]) == 0;
    float peak = std::max ({peaks[0], peaks[1], peaks[2], peaks[3]});
    for (; i < n; ++i)
    {
        hadNonFinite = hadNonFinite || !std::isfinite (samples[i]);
        samples[i] = guard (samples[i]);
        peak = std::max (peak, std::abs (samples[i]));
    }
    return {peak, hadNonFinite};
}

inline bool isFinite (Stereo v) noexcept
{
    const Mask finite = (v - v) == 0.0f;
    return (finite[0] & finite[1] & finite[2] & finite[3]) != 0;
}

inline float sanitisedDelay (float d, int maximum) noexcept
{
    if (!std::isfinite (d) || d < 0.0f)
        return 0.0f;
    return std::min (static_cast<float> (maximum), d);
}
} // namespace ChainTile
