#include "IdlePoller.h"

namespace
{
// The product's pollers' period.
constexpr int periodMs = 16;
} // namespace

IdlePoller::IdlePoller()
{
    startTimer (periodMs);
}

IdlePoller::~IdlePoller()
{
    stopTimer();
}

void IdlePoller::timerCallback()
{
    // Nothing ever requests work here: the check is all that an idle poll does.
    pending.exchange (false);
}
