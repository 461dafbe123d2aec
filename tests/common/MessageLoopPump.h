#pragma once

#include <juce_events/juce_events.h>

// Runs the message loop for a while, as a window's timers and posted messages need.
inline void pumpMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Pumps until the condition holds or the time is up. Fades run on real timers, which a loaded
// machine (or the sanitizer build) delays: callers give generous limits, never tight timing.
template <typename Condition>
bool pumpMessageLoopUntil (Condition condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pumpMessageLoop (5);
    }
    return true;
}
