#include "engine/MessageThreadPoller.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Tovrin::rt
{
// One JUCE timer per period, serving every running poller of that period. The timers live as
// long as the process; one without pollers is stopped. The lock guards the pollers' lists and
// their running periods: owners may start and stop pollers on the host's thread while the
// message thread serves them.
class MessageThreadPoller::SharedTick final : private juce::Timer
{
public:
    explicit SharedTick (int period) : periodMs (period) {}
    ~SharedTick() override { stopTimer(); }

    static juce::CriticalSection& lock()
    {
        static juce::CriticalSection shared;
        return shared;
    }

    // Callers hold lock().
    static SharedTick& forPeriod (int periodMs)
    {
        static std::vector<std::unique_ptr<SharedTick>> ticks;
        for (auto& tick : ticks)
            if (tick->periodMs == periodMs)
                return *tick;
        ticks.push_back (std::make_unique<SharedTick> (periodMs));
        return *ticks.back();
    }

    void add (MessageThreadPoller& poller)
    {
        pollers.push_back (&poller);
        if (!isTimerRunning())
            startTimer (periodMs);
    }

    void remove (MessageThreadPoller& poller)
    {
        // While serving, the list is only marked: the loop below is walking it.
        std::replace (pollers.begin(), pollers.end(), &poller, static_cast<MessageThreadPoller*> (nullptr));
        if (!serving)
            compact();
    }

private:
    void timerCallback() override
    {
        const juce::ScopedLock held (lock());
        serving = true;
        // By index: a callback may start or stop pollers, which changes the list.
        for (size_t i = 0; i < pollers.size(); ++i)
            if (auto* poller = pollers[i])
                poller->serve();
        serving = false;
        compact();
    }

    void compact()
    {
        pollers.erase (std::remove (pollers.begin(), pollers.end(), nullptr), pollers.end());
        if (pollers.empty())
            stopTimer();
    }

    const int periodMs;
    std::vector<MessageThreadPoller*> pollers;
    bool serving = false;
};

MessageThreadPoller::MessageThreadPoller (std::function<void()> callbackToRun)
    : callback (std::move (callbackToRun))
{
    jassert (callback != nullptr);
}

MessageThreadPoller::~MessageThreadPoller()
{
    stopAndClear();
    callback = nullptr;
}

void MessageThreadPoller::start (int periodMs)
{
    const juce::ScopedLock held (SharedTick::lock());
    if (runningPeriodMs == periodMs)
        return;
    if (runningPeriodMs != 0)
        SharedTick::forPeriod (runningPeriodMs).remove (*this);
    runningPeriodMs = periodMs;
    SharedTick::forPeriod (periodMs).add (*this);
}

void MessageThreadPoller::stopAndClear()
{
    {
        const juce::ScopedLock held (SharedTick::lock());
        if (runningPeriodMs != 0)
            SharedTick::forPeriod (runningPeriodMs).remove (*this);
        runningPeriodMs = 0;
    }
    pending.store (false);
}

bool MessageThreadPoller::isRunning() const noexcept
{
    const juce::ScopedLock held (SharedTick::lock());
    return runningPeriodMs != 0;
}

void MessageThreadPoller::serve()
{
    // Clearing before the run means a request made while the callback works is served at the
    // next period rather than lost.
    if (pending.exchange (false))
        callback();
}
} // namespace Tovrin::rt
