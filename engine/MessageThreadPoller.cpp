#include "engine/MessageThreadPoller.h"

namespace Tovrin::rt
{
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

void MessageThreadPoller::stopAndClear()
{
    stopTimer();
    pending.store (false);
}

void MessageThreadPoller::timerCallback()
{
    // Clearing before the run means a request made while the callback works is served at the
    // next period rather than lost.
    if (pending.exchange (false))
        callback();
}
} // namespace Tovrin::rt
