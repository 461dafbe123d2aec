#include "engine/MessageThreadPoller.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Tovrin::rt::MessageThreadPoller;

constexpr int periodMs = 16;

// Pumps the message loop long enough for several timer periods.
void pumpPeriods (int periods)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (periods * periodMs);
}

TEST (MessageThreadPollerTest, ManyRequestsFromAnotherThreadRunTheCallbackOnce)
{
    int runs = 0;
    MessageThreadPoller poller ([&runs] { ++runs; });

    std::thread requester (
        [&poller]
        {
            for (int i = 0; i < 10; ++i)
                poller.request();
        });
    requester.join();

    poller.start (periodMs);
    pumpPeriods (8);
    EXPECT_EQ (runs, 1);
    EXPECT_FALSE (poller.isPending());
}

TEST (MessageThreadPollerTest, ARequestFromInsideTheCallbackRunsAtALaterPeriod)
{
    int runs = 0;
    bool nested = false;
    MessageThreadPoller* self = nullptr;
    MessageThreadPoller poller (
        [&]
        {
            EXPECT_FALSE (nested) << "the callback must never run recursively";
            nested = true;
            if (++runs == 1)
                self->request();
            nested = false;
        });
    self = &poller;

    poller.request();
    poller.start (periodMs);
    pumpPeriods (10);
    EXPECT_EQ (runs, 2);
}

TEST (MessageThreadPollerTest, WithoutRequestsTheCallbackNeverRuns)
{
    int runs = 0;
    MessageThreadPoller poller ([&runs] { ++runs; });
    poller.start (periodMs);
    pumpPeriods (10);
    EXPECT_EQ (runs, 0);
}

TEST (MessageThreadPollerTest, ARequestBeforeTheStartIsKeptAndServedAfterIt)
{
    int runs = 0;
    MessageThreadPoller poller ([&runs] { ++runs; });
    poller.request();
    pumpPeriods (4);
    EXPECT_TRUE (poller.isPending());
    EXPECT_EQ (runs, 0);

    poller.start (periodMs);
    pumpPeriods (8);
    EXPECT_EQ (runs, 1);
}

// Owners stop their poller before they tear down what its callback reads (the poller's own
// destructor does the same). A stop must drop a pending request and keep the timer still until
// the next start, whatever is requested meanwhile.
TEST (MessageThreadPollerTest, StoppingDropsAPendingRequestAndHoldsLaterOnes)
{
    int runs = 0;
    MessageThreadPoller poller ([&runs] { ++runs; });
    poller.start (periodMs);
    poller.request();
    poller.stopAndClear();
    EXPECT_FALSE (poller.isPending());

    poller.start (periodMs);
    pumpPeriods (8);
    EXPECT_EQ (runs, 0) << "the request from before the stop survived it";

    poller.stopAndClear();
    poller.request();
    pumpPeriods (8);
    EXPECT_EQ (runs, 0) << "a stopped poller ran its callback";
    EXPECT_TRUE (poller.isPending());

    poller.start (periodMs);
    pumpPeriods (8);
    EXPECT_EQ (runs, 1) << "a restarted poller serves what was requested after the stop";
}
} // namespace
