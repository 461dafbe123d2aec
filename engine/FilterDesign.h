#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Biquad designs for the chain. They are computed in double precision and only then stored as
// float: designed in float, filters a few hertz above 10 Hz at 176.4 and 192 kHz get poles on or
// outside the unit circle, and their output runs away to NaN.
namespace FilterDesign
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using Design = std::array<double, 6>; // b0, b1, b2, a0, a1, a2 as JUCE lays them out

Design highPass (double sampleRate, double frequency, double q);
Design lowPass (double sampleRate, double frequency, double q);
Design bandPass (double sampleRate, double frequency, double q);
Design peak (double sampleRate, double frequency, double q, double gainFactor);
Design lowShelf (double sampleRate, double frequency, double q, double gainFactor);

// True when a second-order filter with these (a0-normalised) feedback coefficients has both poles
// strictly inside the unit circle.
bool isStable (double a1, double a2) noexcept;

// Normalises by a0 and rounds to float. When rounding alone would move a pole onto or past the
// unit circle, a2 and then a1 are stepped towards zero one float at a time until it is inside.
std::array<float, 6> toStableFloat (const Design& design) noexcept;

// Assigns into an existing set; its storage already has room, so this does not allocate.
void assign (Coefficients& set, const Design& design) noexcept;

Coefficients::Ptr create (const Design& design);
} // namespace FilterDesign
