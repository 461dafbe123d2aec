#include "engine/MessageThreadPoller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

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

namespace
{
// The processor's and the editor's pollers are started at different moments; they must still
// be served in the same wake-up of the message thread, not one wake-up each.
TEST (MessageThreadPollerTest, PollersOfOnePeriodAreServedTogether)
{
    std::vector<double> firstRuns, secondRuns;
    MessageThreadPoller* first = nullptr;
    MessageThreadPoller* second = nullptr;
    MessageThreadPoller firstPoller (
        [&]
        {
            firstRuns.push_back (juce::Time::getMillisecondCounterHiRes());
            first->request();
        });
    MessageThreadPoller secondPoller (
        [&]
        {
            secondRuns.push_back (juce::Time::getMillisecondCounterHiRes());
            second->request();
        });
    first = &firstPoller;
    second = &secondPoller;

    firstPoller.request();
    firstPoller.start (periodMs);
    pumpPeriods (1);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (7); // somewhere between two ticks
    secondPoller.request();
    secondPoller.start (periodMs);
    pumpPeriods (12);

    // Served apart, every run of the second would lie about 7 ms from the first's; a loaded
    // machine (the sanitizer build beside other tests) may still hold the thread between the two
    // calls of one wake-up now and then, so most runs, not all, must lie together.
    ASSERT_GE (secondRuns.size(), 5u);
    size_t together = 0;
    for (const auto run : secondRuns)
    {
        const auto nearest =
            std::min_element (firstRuns.begin(), firstRuns.end(),
                              [run] (double a, double b) { return std::abs (a - run) < std::abs (b - run); });
        ASSERT_NE (nearest, firstRuns.end());
        together += std::abs (*nearest - run) < 1.0 ? 1u : 0u;
    }
    EXPECT_GT (together * 2, secondRuns.size())
        << "the second poller ran in wake-ups of its own: " << together << " of " << secondRuns.size()
        << " runs beside the first's";

    secondPoller.stopAndClear();
    const auto firstRunsBefore = firstRuns.size();
    pumpPeriods (6);
    EXPECT_GT (firstRuns.size(), firstRunsBefore) << "stopping one poller stopped the other";
}
} // namespace
