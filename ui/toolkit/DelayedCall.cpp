/*
 * Wraps JUCE's one-shot timer call with a shared atomic counter that rises when a call is
 * scheduled and falls as it runs, just before the call itself; pendingDelayedCalls reads that
 * counter.
 */
#include "ui/toolkit/DelayedCall.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace Tovrin::ui
{
namespace
{
std::atomic<int> pendingCalls{0};
}

void callAfterDelay (int milliseconds, std::function<void()> call)
{
    ++pendingCalls;
    juce::Timer::callAfterDelay (milliseconds,
                                 [call = std::move (call)]
                                 {
                                     --pendingCalls;
                                     call();
                                 });
}

int pendingDelayedCalls() noexcept
{
    return pendingCalls.load();
}
} // namespace Tovrin::ui
