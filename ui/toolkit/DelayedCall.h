#pragma once

#include <functional>

// One-shot calls on the message thread after a delay, as juce::Timer::callAfterDelay makes them,
// but counted: each such call owns a timer until it runs, and a program about to exit can wait
// for the calls still pending instead of leaving their timers behind (a leak at exit).
namespace Tovrin::ui
{
// Calls call on the message thread after about milliseconds.
void callAfterDelay (int milliseconds, std::function<void()> call);

// How many calls made through callAfterDelay have not run yet.
int pendingDelayedCalls() noexcept;
} // namespace Tovrin::ui
