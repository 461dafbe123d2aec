#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>

// The pure conversions of the signal chain: parameter values to smoother targets, the grit
// curves and the design inputs of the parameter-dependent filters. All single precision, as the
// chain computes; kept apart so that tests can check the numbers directly.
namespace ChainMath
{
inline constexpr float activityThreshold = 1.0e-6f;

// lo when v < lo, else the smaller of hi and v.
inline float clampTo (float v, float lo, float hi) noexcept
{
    return v < lo ? lo : std::min (hi, v);
}

inline float decibelsToGain (float db) noexcept
{
    return juce::Decibels::decibelsToGain (db);
}

struct HeadroomGains
{
    float preDb;
    float postDb;
};

// Below the half-way point the chain is driven harder (up to +24 dB), above it eased off; the
// post-gain is the exact negative so that the overall level is unchanged.
inline HeadroomGains headroomGains (float headroom) noexcept
{
    static constexpr float preBase[2]{24.0f, -12.0f};
    static constexpr float postBase[2]{-24.0f, 12.0f};
    const float h = clampTo (headroom, 0.0f, 1.0f);
    const int upper = h > 0.5f ? 1 : 0;
    const float s = upper != 0 ? 24.0f * (h - 0.5f) : 36.0f * h;
    return {preBase[upper] - 2.0f * s, postBase[upper] + 2.0f * s};
}

inline float resoAmount (float bassAmplitude) noexcept
{
    return clampTo (bassAmplitude, 0.0f, 100.0f);
}
inline float resoQ (float bassAmplitude) noexcept
{
    return 0.707f * decibelsToGain (resoAmount (bassAmplitude) / 100.0f * 20.0f);
}
inline float resoPeakGainDb (float bassAmplitude) noexcept
{
    return resoAmount (bassAmplitude) / 100.0f * 6.0f;
}
inline float resoCompDb (float bassAmplitude) noexcept
{
    return -(resoAmount (bassAmplitude) * 2.0f / 100.0f);
}

inline float lowDriveAmount (float bassDrive) noexcept
{
    return clampTo (bassDrive / 100.0f, 0.0f, 1.0f);
}
inline float lowDriveDb (float bassDrive) noexcept
{
    const float x = lowDriveAmount (bassDrive);
    return x <= 0.5f ? 24.0f * x : 12.0f + 30.0f * std::pow ((x - 0.5f) * 2.0f, 1.2f);
}
inline float lowCompDb (float bassDrive) noexcept
{
    return -9.0f * lowDriveAmount (bassDrive);
}

inline float hiDriveAmount (float saturation) noexcept
{
    return clampTo (saturation / 100.0f, 0.0f, 1.0f);
}
inline float hiDriveDb (float saturation) noexcept
{
    const float s = hiDriveAmount (saturation);
    return s <= 0.5f ? 32.0f * s : 16.0f + 38.0f * std::pow ((s - 0.5f) * 2.0f, 1.2f);
}
inline float hiCompDb (float saturation) noexcept
{
    return -12.0f * hiDriveAmount (saturation);
}

inline float hiQ (float mainDriveQ) noexcept
{
    const float q = clampTo (mainDriveQ, 0.0f, 100.0f);
    return q <= 50.0f ? 2.3f - q * 1.593f / 50.0f : 0.707f - (q - 50.0f) * 0.477f / 50.0f;
}

inline float phaseDelaySamples (float milliseconds, float fs, int maxDelaySamples) noexcept
{
    const float v = 0.001f * milliseconds * fs;
    return v < 0.0f ? 0.0f : std::min (static_cast<float> (maxDelaySamples), v);
}

inline float limiterReleaseCoefficient (int mode, float fs) noexcept
{
    const float tau = mode == 2 ? 0.01f : 0.15f;
    return std::exp (-1.0f / (std::max (1.0f, fs) * tau));
}

// The single-precision values of -0.01 dB and -0.003 dB.
inline constexpr float limiterThreshold = 0.998849392f;
inline constexpr float limiterCeiling = 0.999654651f;

// One limiter step for one channel: instant attack, one-pole release, hard clip at the ceiling,
// blended in by the engagement e.
inline float limitSample (float x, float& gain, float engagement, float release) noexcept
{
    const float a = std::abs (x);
    const float t = a > limiterThreshold ? limiterThreshold / a : 1.0f;
    gain = t < gain ? t : release * gain + (1.0f - release) * t;
    float y = x * gain;
    y = y < -limiterCeiling ? -limiterCeiling : std::min (limiterCeiling, y);
    return x + engagement * (y - x);
}

// Grit drive in dB for the amount b (0..1) and drive scale k.
inline float gritDriveDb (float driveScale, float grit) noexcept
{
    const float k = clampTo (driveScale, 0.0f, 4.0f);
    const float b = std::min (1.0f, grit);
    return b <= 0.5f ? 2.0f * (9.0f * k * b)
                     : 9.0f * k + (22.0f * k - 9.0f * k) * std::pow ((b - 0.5f) * 2.0f, 1.2f);
}

// The grit is fully present up to its limit frequency and fades out linearly up to 1.5 times it.
inline float gritFade (float lowFrequency, float gritLimit) noexcept
{
    const float low = clampTo (lowFrequency, 10.0f, 240.0f);
    const float f = clampTo (gritLimit, 10.0f, 240.0f);
    const float top = 1.5f * f < f + 1.0f ? f + 1.0f : std::min (240.0f, 1.5f * f);
    if (f >= low)
        return 1.0f;
    if (low >= top)
        return 0.0f;
    return 1.0f - (low - f) / (top - f);
}

inline float gritAmount (float grit, float mixScale, float lowFrequency, float gritLimit) noexcept
{
    const float w = clampTo (mixScale, 0.0f, 4.0f);
    const float b = std::min (1.0f, grit);
    return std::pow (b, 1.1f) * (w * 1.1f) * gritFade (lowFrequency, gritLimit);
}

inline float gritCentre (float lowFrequency, float gritLimit, float fs) noexcept
{
    const float c = lowFrequency < 10.0f ? 10.0f : std::min (std::max (gritLimit, 10.0f), lowFrequency);
    return c < 10.0f ? 10.0f : std::min ({0.25f * fs, gritLimit, c});
}

// What one parameter-dependent filter is designed from; gain is 0 where the design has none.
struct DesignKey
{
    float sampleRate = 0.0f;
    float frequency = 0.0f;
    float q = 0.0f;
    float gain = 0.0f;

    bool operator== (const DesignKey& other) const noexcept
    {
        return sampleRate == other.sampleRate && frequency == other.frequency && q == other.q &&
               gain == other.gain;
    }
    bool operator!= (const DesignKey& other) const noexcept { return !operator== (other); }
};

enum UpdatedSet
{
    lowBandSet,
    hiBandSet,
    resoHighPassSet,
    resoPeakSet,
    gritBandSet,
    gritHighPassSet,
    gritLowPassSet,
    numUpdatedSets
};

// The arguments of a coefficient update, in this order.
enum CoefficientInput
{
    inSampleRate,
    inLowFrequency,
    inLowDriveDb,
    inResoQ,
    inResoPeakGainDb,
    inHiFrequency,
    inHiQ,
    inHiDriveDb,
    inGritLimit,
    inGritHighPassFactor,
    inGritLowPassFactor,
    numCoefficientInputs
};

using CoefficientInputs = std::array<float, numCoefficientInputs>;

// The resonance peak's gain factor for its design key.
inline float resoPeakGainFactor (float resoPeakGainDb) noexcept
{
    return decibelsToGain (clampTo (resoPeakGainDb, 0.0f, 6.0f));
}

// resoPeakGain is resoPeakGainFactor of the inputs' resonance peak gain, which a caller may keep
// from an earlier call.
inline std::array<DesignKey, numUpdatedSets> designKeys (const CoefficientInputs& in,
                                                         float resoPeakGain) noexcept
{
    const float fs = in[inSampleRate];
    const float lowF = clampTo (in[inLowFrequency], 10.0f, 0.45f * fs);
    const float w = clampTo (in[inLowDriveDb], 0.0f, 24.0f);
    const float lowBandQ = w <= 12.0f ? 0.4f : 0.4f + (w - 12.0f) * 0.6f / 12.0f;
    const float centre = gritCentre (in[inLowFrequency], in[inGritLimit], fs);
    const float h = centre * clampTo (in[inGritHighPassFactor], 0.5f, 2.0f);
    const float l = centre * clampTo (in[inGritLowPassFactor], 3.0f, 10.0f);

    std::array<DesignKey, numUpdatedSets> keys;
    keys[lowBandSet] = {fs, lowF, lowBandQ, 0.0f};
    keys[hiBandSet] = {fs, clampTo (in[inHiFrequency], 20.0f, 0.45f * fs), clampTo (in[inHiQ], 0.23f, 2.3f),
                       0.0f};
    keys[resoHighPassSet] = {fs, lowF, clampTo (in[inResoQ], 0.707f, 20.0f), 0.0f};
    keys[resoPeakSet] = {fs, lowF, 1.0f, resoPeakGain};
    keys[gritBandSet] = {fs, centre, 1.2f, 0.0f};
    keys[gritHighPassSet] = {fs, h < 30.0f ? 30.0f : std::min (0.45f * fs, h), 0.707f, 0.0f};
    keys[gritLowPassSet] = {fs, l < 140.0f ? 140.0f : std::min (0.45f * fs, l), 0.707f, 0.0f};
    return keys;
}

inline std::array<DesignKey, numUpdatedSets> designKeys (const CoefficientInputs& in) noexcept
{
    return designKeys (in, resoPeakGainFactor (in[inResoPeakGainDb]));
}

// True when an argument moved enough to be worth a redesign; non-finite values always count.
inline bool coefficientInputsChanged (const CoefficientInputs& stored, const CoefficientInputs& next) noexcept
{
    static constexpr CoefficientInputs thresholds{0.5f,   0.05f, 0.01f, 0.005f,  0.01f,  0.1f,
                                                  0.005f, 0.01f, 0.1f,  0.0005f, 0.0005f};
    for (size_t i = 0; i < numCoefficientInputs; ++i)
        if (!std::isfinite (stored[i]) || !std::isfinite (next[i]) ||
            std::abs (next[i] - stored[i]) > thresholds[i])
            return true;
    return false;
}
} // namespace ChainMath
