#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Short guards against JUCE's millisecond counter, which wraps after 49.7 days. Times are
// compared by their difference, and only a deadline at most maxSpanMs ahead counts as pending:
// an unset guard (0) or one left from long ago never blocks, whatever the uptime. A deadline
// that falls on 0 is stored as 1, so that 0 always means unset.
namespace MillisecondGuard
{
constexpr juce::uint32 maxSpanMs = 60 * 60 * 1000;

inline bool isPending (juce::uint32 now, juce::uint32 until) noexcept
{
    const auto remaining = until - now;
    return until != 0 && remaining != 0 && remaining <= maxSpanMs;
}

// Moves the guard to now + durationMs unless it already lasts longer; safe from any thread.
inline void raise (std::atomic<juce::uint32>& guard, juce::uint32 now, juce::uint32 durationMs) noexcept
{
    const auto until = juce::jmax (now + durationMs, juce::uint32 (1));
    auto current = guard.load();
    while ((!isPending (now, current) || (juce::int32) (until - current) > 0) &&
           !guard.compare_exchange_weak (current, until))
    {
    }
}
} // namespace MillisecondGuard
