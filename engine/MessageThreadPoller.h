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
class MessageThreadPoller final : private juce::Timer
{
public:
    explicit MessageThreadPoller (std::function<void()> callbackToRun);
    ~MessageThreadPoller() override;

    // Any thread: one atomic store.
    void request() noexcept { pending.store (true, std::memory_order_release); }

    bool isPending() const noexcept { return pending.load (std::memory_order_acquire); }

    // Message thread only.
    void start (int periodMs) { startTimer (periodMs); }
    void stopAndClear();

private:
    void timerCallback() override;

    std::function<void()> callback;
    std::atomic<bool> pending{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageThreadPoller)
};
} // namespace Tovrin::rt
