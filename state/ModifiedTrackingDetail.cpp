/*
 * Decides whether two normalised values of one parameter count as the same, by mapping both to
 * plain units and rounding each to a grain chosen by the parameter's id.
 */
#include "state/ModifiedTrackingDetail.h"

#include "engine/ParameterIds.h"

#include <cmath>

namespace
{
bool isOneOf (const juce::String& id, std::initializer_list<const char*> ids)
{
    for (const auto* candidate : ids)
        if (id == candidate)
            return true;
    return false;
}
} // namespace

namespace ModifiedTracking
{
double roundForComparison (const juce::String& parameterID, double x)
{
    namespace id = ParameterIds;

    // The result is the plain value times 100, kept to two decimals. For example, 0.123456 gives
    // rint(1234.56)/100 = 12.35, so two values match when they agree to four decimals.
    if (isOneOf (parameterID, {id::bassAmplitude, id::bassDrive, id::mainDriveSaturation}))
        return std::rint (x * 100.0 * 100.0) / 100.0;
    if (isOneOf (parameterID,
                 {id::bassDriveAmount, id::big, id::mainDriveAmount, id::headroom, id::globalMix}))
        return juce::roundToInt (x * 100.0);
    if (isOneOf (parameterID, {id::bassFrequency, id::mainDriveFrequency, id::clipMode, id::trafoOn}))
        return juce::roundToInt (x);
    return std::rint (x * 100.0) / 100.0;
}

bool valuesMatch (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, float a,
                  float b)
{
    auto* parameter = state.getParameter (parameterID);
    // Without a known parameter, the normalised values themselves are compared within 1e-6.
    if (parameter == nullptr)
        return std::abs (a - b) <= 1.0e-6f;

    const auto& range = parameter->getNormalisableRange();
    const double pa = range.convertFrom0to1 (a);
    const double pb = range.convertFrom0to1 (b);
    return roundForComparison (parameterID, pa) == roundForComparison (parameterID, pb);
}

float clampUnit (float value) noexcept
{
    // NaN and infinities become 0 rather than being clamped to an end of the range.
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}
} // namespace ModifiedTracking
