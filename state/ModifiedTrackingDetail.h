#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

// The comparisons behind a slot's modified flag, reachable by tests.
namespace ModifiedTracking
{
// How long after a baseline snapshot per-parameter updates are skipped.
inline constexpr std::uint32_t ignoreWindowMs = 200;

// Per-parameter rounding of a plain value, so that display-level noise never counts as a change.
double roundForComparison (const juce::String& parameterID, double x);

// Whether two normalised values of one parameter count as equal. Lock- and allocation-free.
bool valuesMatch (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, float a,
                  float b);

// A normalised value made safe to store: clamped to 0..1, non-finite values become 0.
float clampUnit (float value) noexcept;

// The millisecond counter wraps every 49.7 days, so the ignore window is judged by the time
// left until its end, which is never more than ignoreWindowMs while it is open.
constexpr bool isInsideIgnoreWindow (std::uint32_t windowEnd, std::uint32_t now) noexcept
{
    const std::uint32_t remaining = windowEnd - now;
    return remaining != 0 && remaining <= ignoreWindowMs;
}

// Whether a window ending at proposedEnd should replace the stored one: only when the stored
// window is closed or ends earlier, so concurrent snapshots never shorten each other's window.
constexpr bool extendsIgnoreWindow (std::uint32_t storedEnd, std::uint32_t proposedEnd,
                                    std::uint32_t now) noexcept
{
    return !isInsideIgnoreWindow (storedEnd, now) || static_cast<std::int32_t> (proposedEnd - storedEnd) > 0;
}
} // namespace ModifiedTracking
