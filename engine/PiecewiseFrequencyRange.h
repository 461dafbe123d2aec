#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Tovrin::dsp
{
// A frequency range that is linear from minHz to midHz over the first half of a control's
// travel and logarithmic from midHz to maxHz over the second half, so proportion 0.5 is
// exactly midHz. The low end stays usable for sub frequencies while the top spreads by octaves.
juce::NormalisableRange<float> makePiecewiseFrequencyRange (float minHz, float midHz, float maxHz);
} // namespace Tovrin::dsp
