/*
 * Wraps JUCE's double-precision biquad designs and turns each into float coefficients:
 * toStableFloat normalises by a0, rounds, then nudges the feedback terms until isStable accepts
 * them, and both assign and create go through it.
 */
#include "engine/FilterDesign.h"

#include <cmath>

namespace FilterDesign
{
using Arrays = juce::dsp::IIR::ArrayCoefficients<double>;

Design highPass (double sampleRate, double frequency, double q)
{
    return Arrays::makeHighPass (sampleRate, frequency, q);
}

Design lowPass (double sampleRate, double frequency, double q)
{
    return Arrays::makeLowPass (sampleRate, frequency, q);
}

Design bandPass (double sampleRate, double frequency, double q)
{
    return Arrays::makeBandPass (sampleRate, frequency, q);
}

Design peak (double sampleRate, double frequency, double q, double gainFactor)
{
    return Arrays::makePeakFilter (sampleRate, frequency, q, gainFactor);
}

Design lowShelf (double sampleRate, double frequency, double q, double gainFactor)
{
    return Arrays::makeLowShelf (sampleRate, frequency, q, gainFactor);
}

bool isStable (double a1, double a2) noexcept
{
    // The stability triangle: |a2| < 1 and |a1| < 1 + a2; for example a1 = -1.8, a2 = 0.9 passes,
    // while any a2 of 1.0 fails.
    return std::abs (a2) < 1.0 && std::abs (a1) < 1.0 + a2;
}

std::array<float, 6> toStableFloat (const Design& design) noexcept
{
    const double a0 = design[3];
    // A zero a0 gives scale 0, so every coefficient but a0 becomes 0, which isStable accepts.
    const double scale = a0 != 0.0 ? 1.0 / a0 : 0.0;
    std::array<float, 6> result{
        static_cast<float> (design[0] * scale), static_cast<float> (design[1] * scale),
        static_cast<float> (design[2] * scale), 1.0f,
        static_cast<float> (design[4] * scale), static_cast<float> (design[5] * scale)};

    // a2 goes first because a1's test can only pass once 1 + a2 > 0; each loop stops after at most
    // 64 single-float steps toward zero, e.g. a rounded a2 of 1.0f becomes 0.99999994f.
    for (int step = 0; step < 64 && !(std::abs (static_cast<double> (result[5])) < 1.0); ++step)
        result[5] = std::nextafter (result[5], 0.0f);
    for (int step = 0; step < 64 && !isStable (result[4], result[5]); ++step)
        result[4] = std::nextafter (result[4], 0.0f);

    return result;
}

void assign (Coefficients& set, const Design& design) noexcept
{
    set = toStableFloat (design);
}

Coefficients::Ptr create (const Design& design)
{
    return new Coefficients (toStableFloat (design));
}
} // namespace FilterDesign
