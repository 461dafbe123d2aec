/*
 * Exercises the modified-state tracking of ZorvathAudioProcessor. It covers per-parameter
 * tolerance in valuesMatch and ignore-window arithmetic across the 32-bit millisecond wrap. It
 * also covers how parameter changes set per-slot dirty bits against a snapshot baseline. Changes
 * normally update the active slot's mask at once, but inside the ignore window after a snapshot
 * they only request a recheck, which handleAsyncUpdate performs. Change notices raised by several
 * sources are coalesced into one message, and parameter changes must not block on stateLock.
 */
#include "state/ModifiedTrackingDetail.h"

#include "StateTestSupport.h"

#include <future>
#include <thread>

namespace
{
using namespace StateTest;
using namespace ModifiedTracking;

TEST (ModifiedTrackingTest, ValuesMatchAfterPerParameterRounding)
{
    ZorvathAudioProcessor processor;
    struct Case
    {
        const char* id;
        float baseline;
        float current;
        bool match;
    };
    // Tolerance depends on the id. bassFrequency accepts a 0.4 difference but not 0.6,
    // bassAmplitude accepts 0.00004 but not 0.0002, and big accepts 0.004 but not 0.01. Discrete
    // ids such as clipMode match only when equal. Values are passed normalised, current first,
    // then baseline.
    const Case cases[] = {
        { "bassFrequency", 50.0f, 50.4f, true },       { "bassFrequency", 50.0f, 50.6f, false },
        { "mainDriveFrequency", 2000.0f, 2000.49f, true }, { "bassAmplitude", 10.0f, 10.00004f, true },
        { "bassAmplitude", 10.0f, 10.0002f, false },    { "big", 10.0f, 10.004f, true },
        { "big", 10.0f, 10.01f, false },               { "headroom", 0.5f, 0.505f, true },
        { "headroom", 0.5f, 0.51f, false },            { "inputGain", 0.0f, 0.004f, true },
        { "inputGain", 0.0f, 0.006f, false },          { "clipMode", 1.0f, 2.0f, false },
        { "trafoOn", 1.0f, 1.0f, true },               { "msDelayForPhase", 1.0f, 1.01f, false },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (processor, c.id);
        EXPECT_EQ (valuesMatch (processor.valueTreeState, c.id, p.convertTo0to1 (c.current), p.convertTo0to1 (c.baseline)),
                   c.match)
            << c.id << " " << c.baseline << " against " << c.current;
    }
    // An id the tree does not know is compared on the raw values with a small tolerance: 0.0000005
    // matches, 0.00001 does not.
    EXPECT_TRUE (valuesMatch (processor.valueTreeState, "unknown", 0.5f, 0.5000005f));
    EXPECT_FALSE (valuesMatch (processor.valueTreeState, "unknown", 0.5f, 0.50001f));
}

TEST (ModifiedTrackingTest, IgnoreWindowSurvivesTheMillisecondCounterWrapping)
{
    constexpr std::uint32_t top = 0xFFFFFFFFu;
    struct Case
    {
        std::uint32_t windowEnd;
        std::uint32_t now;
        bool inside;
    };
    // The window end is exclusive, so at 1200 a window ending at 1200 is already over. An end of
    // 150 seen at top - 40 lies 191 ms ahead across the wrap, so it still counts as inside.
    const Case cases[] = {
        { 1200, 1000, true },      { 1200, 1199, true }, { 1200, 1200, false }, { 1200, 5000, false },
        { 150, top - 40, true },   // the window runs across the wrap
        { top - 40, 150, false },  // ended just before the wrap
        { 0, 3000000000u, false }, // never opened, counter past half its range
        { 0, 1000, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isInsideIgnoreWindow (c.windowEnd, c.now), c.inside) << c.windowEnd << " at " << c.now;

    EXPECT_TRUE (extendsIgnoreWindow (0, 3000000200u, 3000000000u)) << "a closed window is always replaced";
    EXPECT_TRUE (extendsIgnoreWindow (top - 10, 150, top - 50)) << "a later end across the wrap extends";
    EXPECT_FALSE (extendsIgnoreWindow (100, top - 10, top - 50)) << "an earlier end never shortens";
}

// Slot A active with a baseline of the defaults and the ignore window already over.
class ModifiedFlagTest : public ::testing::Test
{
protected:
    // The snapshot records the defaults as slot A's baseline. Setting the window end to now closes
    // it, because the end is exclusive. Any recheck flag left over is then cleared, so every test
    // starts with nothing pending.
    void SetUp() override
    {
        processor.snapshotStateSlot (0);
        closeIgnoreWindow();
        processor.handleAsyncUpdate();
        processor.dirtyRecheckPending = false;
    }

    void closeIgnoreWindow() { processor.ignoreChangesUntilMs = juce::Time::getMillisecondCounter(); }

    StateSlot& slotA() { return processor.slots[0]; }

    ZorvathAudioProcessor processor;
};

TEST_F (ModifiedFlagTest, BitsFollowEachParameterAwayFromAndBackToTheBaseline)
{
    // 50.4 is within bassFrequency's tolerance of the baseline 50, so no bit is set.
    setPlain (processor, "bassFrequency", 50.4f);
    EXPECT_FALSE (slotA().dirty.load());

    setPlain (processor, "bassFrequency", 50.6f);
    EXPECT_TRUE (slotA().dirty.load());
    // Each parameter owns one bit: bassFrequency is bit 1 and globalMix is bit 16. dirty stays
    // true while any bit remains.
    EXPECT_EQ (slotA().dirtyMask.load(), 1u << 1);

    setPlain (processor, "globalMix", 50.0f);
    EXPECT_EQ (slotA().dirtyMask.load(), (1u << 1) | (1u << 16));

    setPlain (processor, "bassFrequency", 50.0f);
    EXPECT_TRUE (slotA().dirty.load()) << "still modified while globalMix differs";
    EXPECT_EQ (slotA().dirtyMask.load(), 1u << 16);

    ChangeCounter counter (processor);
    // Clearing the flag just before the last change proves that the change that empties the mask
    // raises a notice, which handleAsyncUpdate then delivers once.
    processor.changeNoticePending = false;
    setPlain (processor, "globalMix", 100.0f);
    EXPECT_FALSE (slotA().dirty.load());
    EXPECT_EQ (slotA().dirtyMask.load(), 0u);
    EXPECT_TRUE (processor.changeNoticePending.load());
    processor.handleAsyncUpdate();
    EXPECT_EQ (counter.deliveredCount(), 1);
}

TEST_F (ModifiedFlagTest, BypassAndTheInactiveSlotAreNeverMarked)
{
    // Slot B is given a made-up baseline and mask, so any write to it by the active slot's
    // tracking would show.
    processor.slots[1].hasBaseline = true;
    processor.slots[1].dirty = true;
    processor.slots[1].dirtyMask = 1u << 4;

    // A bypassOn change sets no bit, even away from its default.
    setPlain (processor, "bypassOn", 1.0f);
    EXPECT_FALSE (slotA().dirty.load());

    setPlain (processor, "big", 70.0f);
    processor.handleAsyncUpdate();
    EXPECT_EQ (slotA().dirtyMask.load(), 1u << 7);
    EXPECT_EQ (processor.slots[1].dirtyMask.load(), 1u << 4) << "the inactive slot keeps its own mask";
    EXPECT_TRUE (processor.slots[1].dirty.load());
}

TEST_F (ModifiedFlagTest, ChangesRightAfterASnapshotWaitForTheRecheck)
{
    setPlain (processor, "headroom", 0.25f);
    // This snapshot takes 0.25 as the new baseline and opens a fresh ignore window.
    processor.snapshotStateSlot (0);

    setPlain (processor, "headroom", 0.75f);
    EXPECT_EQ (slotA().dirtyMask.load(), 0u) << "inside the window the mask is not updated directly";
    EXPECT_TRUE (processor.dirtyRecheckPending.load());

    // The recheck compares against the baseline and sets headroom's bit 3.
    processor.handleAsyncUpdate();
    EXPECT_TRUE (slotA().dirty.load());
    EXPECT_EQ (slotA().dirtyMask.load(), 1u << 3);
}

TEST_F (ModifiedFlagTest, ASlotWithoutBaselineIsClearedByTheRecheck)
{
    slotA().hasBaseline = false;
    slotA().dirty = true;
    slotA().dirtyMask = 0b11;
    processor.changeNoticePending = false;

    // Without a baseline, the recheck drops the stale dirty state instead of comparing, and leaves
    // no notice pending.
    setPlain (processor, "big", 10.0f);
    processor.handleAsyncUpdate();
    EXPECT_FALSE (slotA().dirty.load());
    EXPECT_EQ (slotA().dirtyMask.load(), 0u);
    EXPECT_FALSE (processor.changeNoticePending.load());
}

TEST_F (ModifiedFlagTest, ABurstOfNoticesSendsOneChangeMessage)
{
    ChangeCounter counter (processor);
    // A parameter change, a slot-info update and an explicit notice all fall before one async
    // update; the second update finds nothing left to deliver.
    setPlain (processor, "big", 10.0f);
    processor.setSlotInfo (1, "User/X", false, false, {});
    processor.raiseChangeNotice();

    processor.handleAsyncUpdate();
    processor.handleAsyncUpdate();
    EXPECT_EQ (counter.deliveredCount(), 1);
}

TEST_F (ModifiedFlagTest, ParameterChangesNeverWaitForTheStateLock)
{
    std::promise<void> locked, release;
    std::thread holder (
        [&]
        {
            const juce::ScopedLock state (processor.stateLock);
            // Signalling only once the lock is taken guarantees that the changes below start while
            // it is held.
            locked.set_value();
            release.get_future().wait();
        });
    locked.get_future().wait();

    auto changes = std::async (std::launch::async,
                               [&]
                               {
                                   for (int i = 0; i < 100; ++i)
                                       setPlain (processor, "bassDrive", (float) (i % 10));
                                   setPlain (processor, "bassDrive", 55.0f);
                               });
    // Generous: the changes take microseconds unless they block on the lock.
    const bool finished = changes.wait_for (std::chrono::seconds (30)) == std::future_status::ready;
    // The holder is released and joined before the assertion, because returning early with a
    // joinable std::thread would call std::terminate.
    release.set_value();
    holder.join();

    ASSERT_TRUE (finished) << "parameterChanged blocked while another thread held stateLock";
    // Only the final value 55 is compared to the baseline, so only bassDrive's bit 5 is set.
    EXPECT_EQ (slotA().dirtyMask.load(), 1u << 5);
}
} // namespace
