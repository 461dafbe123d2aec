#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

// A message-thread timer that only looks at a flag nobody sets: what an idle poller of the
// product costs, without any of the product's work behind it.
class IdlePoller final : private juce::Timer
{
public:
    IdlePoller();
    ~IdlePoller() override;

private:
    void timerCallback() override;

    std::atomic<bool> pending{false};

    JUCE_DECLARE_NON_COPYABLE (IdlePoller)
};
