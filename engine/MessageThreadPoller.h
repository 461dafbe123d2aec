#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace Tovrin::rt
{
// Carries a request for message-thread work from any thread, the audio thread included,
// without locking, allocating or posting a message: the requester only sets a flag, and a
// message-thread timer runs the callback once per period when the flag was set. Any number
// of requests between two periods collapse into one run.
//
// Every running poller of the same period is served by one shared JUCE timer, so that the
// processor's and the editor's pollers wake the message thread once per period, not once each.
class MessageThreadPoller final
{
public:
    explicit MessageThreadPoller (std::function<void()> callbackToRun);
    ~MessageThreadPoller();

    // Any thread: one atomic store.
    void request() noexcept { pending.store (true, std::memory_order_release); }

    bool isPending() const noexcept { return pending.load (std::memory_order_acquire); }

    // The owner's thread (the message thread, or the host's thread while it constructs or
    // destroys the owner).
    void start (int periodMs);
    void stopAndClear();
    bool isRunning() const noexcept;

private:
    class SharedTick;

    // Once per period: runs the callback when a request came since the last period.
    void serve();

    std::function<void()> callback;
    std::atomic<bool> pending{false};
    int runningPeriodMs = 0; // 0 while stopped; guarded by the shared ticks' lock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageThreadPoller)
};
} // namespace Tovrin::rt
