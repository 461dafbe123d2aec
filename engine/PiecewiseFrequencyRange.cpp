#include "engine/PiecewiseFrequencyRange.h"

#include <cmath>

namespace Tovrin::dsp
{
juce::NormalisableRange<float> makePiecewiseFrequencyRange (float minHz, float midHz, float maxHz)
{
    // JUCE passes the range's own start and end; the captured values are used instead so the
    // shape cannot drift if the range is ever copied with other bounds.
    auto fromProportion = [minHz, midHz, maxHz] (float, float, float proportion)
    {
        const float x = juce::jlimit (0.0f, 1.0f, proportion);
        if (x <= 0.5f)
            return minHz + (midHz - minHz) * x * 2.0f;
        return midHz * std::pow (maxHz / midHz, (x - 0.5f) * 2.0f);
    };

    auto toProportion = [minHz, midHz, maxHz] (float, float, float hz)
    {
        const float v = juce::jlimit (minHz, maxHz, hz);
        if (v <= midHz)
            return 0.5f * (v - minHz) / (midHz - minHz);
        return 0.5f + 0.5f * std::log (v / midHz) / std::log (maxHz / midHz);
    };

    return {minHz, maxHz, std::move (fromProportion), std::move (toProportion)};
}
} // namespace Tovrin::dsp
