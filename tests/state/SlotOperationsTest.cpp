/*
 * Tests how ZorvathAudioProcessor handles its two state slots: switching, copying, reading and
 * storing slot blocks, setting slot info, and priming the inactive slot on the first
 * prepareToPlay. The fixture fills slot B by capturing the live parameters, then changes the live
 * values for slot A. So the active slot's values live in the parameters, while slot B's live in
 * its stored block. The checks show that bypassOn never travels with a slot, that key, flags and
 * baseline stay with their slot, and that a refused block leaves the stored one unchanged.
 */
#include "StateTestSupport.h"

namespace
{
using namespace StateTest;

// Slot A holds inputGain -6 under "User/Alpha"; slot B (inactive) holds inputGain 12 under
// "Factory/Bravo" with a baseline and its modified flag set.
class SlotOperationsTest : public ::testing::Test
{
protected:
    // Order matters: inputGain 12 is captured into slot B's block before the live value becomes
    // -6, which then stands for active slot A. Slot A's own block is never filled here.
    void SetUp() override
    {
        setPlain (processor, "inputGain", 12.0f);
        processor.captureSlotState (processor.slots[1].stateBlock);
        // Both flags are on and a 17-value baseline is given, so slot B reads as dirty and as
        // having a baseline, which the switch and copy tests rely on.
        processor.setSlotInfo (1, "Factory/Bravo", true, true, bBaseline);

        setPlain (processor, "inputGain", -6.0f);
        processor.setSlotInfo (0, "User/Alpha", false, false, {});
    }

    // Seventeen entries, the length setSlotInfo pads a baseline to, so the copy test can compare
    // it exactly.
    const std::vector<float> bBaseline = std::vector<float> (17, 0.25f);
    ZorvathAudioProcessor processor;
};

TEST_F (SlotOperationsTest, SwitchingKeepsEachSlotsValuesAndNeverTouchesBypass)
{
    // Bypass is turned on before switching, so the checks can show that neither switch turns it
    // off.
    setPlain (processor, "bypassOn", 1.0f);

    processor.switchToStateB();
    EXPECT_FALSE (processor.isStateA.load());
    EXPECT_FLOAT_EQ (plain (processor, "inputGain"), 12.0f);
    EXPECT_TRUE (bypassOn (processor));

    processor.switchToStateB(); // already active: nothing happens
    EXPECT_FLOAT_EQ (plain (processor, "inputGain"), 12.0f);

    processor.switchToStateA();
    EXPECT_FLOAT_EQ (plain (processor, "inputGain"), -6.0f);
    EXPECT_TRUE (bypassOn (processor));
    EXPECT_EQ (key (processor, 0), "User/Alpha");
    EXPECT_EQ (key (processor, 1), "Factory/Bravo");
    EXPECT_TRUE (processor.slots[1].dirty.load()) << "flags stay with their slot";
}

// The tree's PARAM values are flushed from the parameters on a timer; a bypass switched since the
// last flush must not be undone by applying a slot.
TEST_F (SlotOperationsTest, ApplyingASlotKeepsABypassTheTreeHasNotSeenYet)
{
    // Each round sets bypass through the host path, then either applies slot B or stores it into
    // active slot 0. Both must end with the bypass just set, and the on-off-on sequence makes each
    // direction count.
    const auto slotB = processor.slots[1].stateBlock;
    for (const float bypass : { 1.0f, 0.0f, 1.0f })
    {
        parameter (processor, "bypassOn").setValueNotifyingHost (bypass);
        processor.applySlotState (slotB);
        EXPECT_EQ (plain (processor, "bypassOn"), bypass);

        parameter (processor, "bypassOn").setValueNotifyingHost (1.0f - bypass);
        // Storing into the active slot also applies the block live, which is why the live bypass
        // is checked right after.
        EXPECT_TRUE (processor.storeStateSlotBlock (0, slotB));
        EXPECT_EQ (plain (processor, "bypassOn"), 1.0f - bypass);
    }
}

TEST_F (SlotOperationsTest, CopyingIntoTheActiveSlotTakesValuesKeyFlagsAndBaseline)
{
    setPlain (processor, "bypassOn", 1.0f);
    // Copies slot B into active slot A, so B's values become live while the bypass set just before
    // is kept.
    EXPECT_TRUE (processor.copyStateSlot (1, 0));

    EXPECT_FLOAT_EQ (plain (processor, "inputGain"), 12.0f);
    EXPECT_TRUE (bypassOn (processor));
    EXPECT_EQ (key (processor, 0), "Factory/Bravo");
    EXPECT_TRUE (processor.slots[0].dirty.load());
    EXPECT_TRUE (processor.slots[0].hasBaseline.load());
    std::vector<float> baseline;
    processor.getSlotBaseline (0, baseline);
    EXPECT_EQ (baseline, bBaseline);
}

TEST_F (SlotOperationsTest, CopyingASlotOntoItselfChangesNothing)
{
    // Pairs with equal indices, or with an index outside the two slots (-3, 7), must succeed as
    // no-ops. The whole host state is compared byte for byte before and after.
    for (const auto& [from, to] : { std::pair { 0, 0 }, { 1, 1 }, { -3, 0 }, { 1, 7 } })
    {
        const auto before = hostState (processor);
        EXPECT_TRUE (processor.copyStateSlot (from, to));
        EXPECT_EQ (hostState (processor), before) << from << " to " << to;
    }
}

TEST_F (SlotOperationsTest, StateSlotBlocksShowLiveValuesForTheActiveSlotOnly)
{
    // The live value is changed after SetUp, so only a read that takes the active slot from the
    // live parameters sees 3.
    setPlain (processor, "inputGain", 3.0f);
    juce::MemoryBlock active, inactive;
    ASSERT_TRUE (processor.getStateSlotBlock (0, active));
    ASSERT_TRUE (processor.getStateSlotBlock (1, inactive));

    EXPECT_DOUBLE_EQ (valueInBlock (active, "inputGain"), 3.0);
    EXPECT_DOUBLE_EQ (valueInBlock (inactive, "inputGain"), 12.0);
    // Slot blocks carry no bypassOn entry, so its lookup yields NaN.
    EXPECT_TRUE (std::isnan (valueInBlock (active, "bypassOn")));
    EXPECT_TRUE (processor.slots[0].stateBlock.isEmpty()) << "reading does not store the active slot";
}

TEST_F (SlotOperationsTest, StoreStateSlotBlockAcceptsOnlyNumericBlocksOfTheStateType)
{
    struct Case
    {
        const char* what;
        const char* xml;
        bool stored;
    };
    const Case cases[] = {
        { "a state block", R"(<zorvathParams><PARAM id="inputGain" value="5"/></zorvathParams>)", true },
        { "root in another case", R"(<ZorvathParams><PARAM id="inputGain" value="5"/></ZorvathParams>)", false },
        { "another root", R"(<zorvathPreset><PARAM id="inputGain" value="5"/></zorvathPreset>)", false },
        { "a value that is not a number", R"(<zorvathParams><PARAM id="inputGain" value="nan"/></zorvathParams>)",
          false },
        { "an infinite value", R"(<zorvathParams><PARAM id="inputGain" value="1e999"/></zorvathParams>)", false },
    };

    for (const auto& c : cases)
    {
        // Remembered for each case, so a refusal can be shown to leave slot B's block untouched.
        const auto before = processor.slots[1].stateBlock;
        EXPECT_EQ (processor.storeStateSlotBlock (1, blockFromXml (c.xml)), c.stored) << c.what;
        if (! c.stored)
        {
            EXPECT_EQ (processor.slots[1].stateBlock, before) << c.what;
        }
    }
    // An empty block, and nine plain bytes that are not an encoded XML state, are refused as well.
    EXPECT_FALSE (processor.storeStateSlotBlock (1, {}));
    EXPECT_FALSE (processor.storeStateSlotBlock (1, juce::MemoryBlock ("garbage!!", 9)));
}

TEST_F (SlotOperationsTest, StoringIntoTheActiveSlotAppliesItWithoutItsBypass)
{
    // The block holds bypassOn 1 and big 42. Big becomes live, but bypass stays off and the stored
    // block of slot 0 keeps no bypassOn entry.
    EXPECT_TRUE (processor.storeStateSlotBlock (
        0, blockFromXml (R"(<zorvathParams><PARAM id="bypassOn" value="1"/><PARAM id="big" value="42"/></zorvathParams>)")));

    EXPECT_FLOAT_EQ (plain (processor, "big"), 42.0f);
    EXPECT_FALSE (bypassOn (processor));
    EXPECT_TRUE (std::isnan (valueInBlock (processor.slots[0].stateBlock, "bypassOn")));
}

TEST_F (SlotOperationsTest, SetSlotInfoNormalisesKeyFlagsAndBaseline)
{
    // Mask bits are set first, so the test can show that setSlotInfo clears them.
    processor.slots[1].dirtyMask = 0b101;
    // Passes an empty key, one flag on and one off, and five raw values. The checks show the key
    // becomes "Factory/Default" and dirty and the mask are cleared without a baseline. The values
    // are clamped to 0..1, with NaN and infinity turned into 0, and padded with zeros to 17.
    processor.setSlotInfo (1, "", true, false, { 1.5f, -2.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(),
                                                 std::numeric_limits<float>::infinity() });

    EXPECT_EQ (key (processor, 1), "Factory/Default");
    EXPECT_FALSE (processor.slots[1].dirty.load()) << "a slot without a baseline is never modified";
    EXPECT_EQ (processor.slots[1].dirtyMask.load(), 0u);
    EXPECT_FALSE (processor.slots[1].hasBaseline.load());

    std::vector<float> baseline;
    processor.getSlotBaseline (1, baseline);
    const std::vector<float> expected { 1.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ (baseline, expected);
}

TEST (SlotPrimingTest, FirstPrepareGivesTheInactiveSlotTheLiveState)
{
    ZorvathAudioProcessor processor;
    setPlain (processor, "big", 33.0f);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    // The first prepareToPlay on a fresh processor copies the live state (big 33) into inactive
    // slot B and marks the slots initialised. Active slot A stays empty.
    processor.prepareToPlay (48000.0, 256);

    EXPECT_TRUE (processor.slotsInitialised);
    EXPECT_DOUBLE_EQ (valueInBlock (processor.slots[1].stateBlock, "big"), 33.0);
    EXPECT_TRUE (processor.slots[0].stateBlock.isEmpty());

    setPlain (processor, "big", 44.0f);
    // A second call must not prime again: slot B keeps 33 even though the live value is now 44.
    processor.prepareToPlay (48000.0, 256);
    EXPECT_DOUBLE_EQ (valueInBlock (processor.slots[1].stateBlock, "big"), 33.0) << "only the first call primes";
}

TEST (SlotPrimingTest, ARestoredStateIsLeftAlone)
{
    ZorvathAudioProcessor source;
    setPlain (source, "big", 10.0f);
    const auto state = hostState (source);

    ZorvathAudioProcessor processor;
    // After a host state restore, prepareToPlay must leave slot B's restored block as it was, even
    // though the live big has since changed to 20.
    processor.setStateInformation (state.getData(), (int) state.getSize());
    const auto restoredB = processor.slots[1].stateBlock;
    setPlain (processor, "big", 20.0f);
    processor.prepareToPlay (44100.0, 128);
    EXPECT_EQ (processor.slots[1].stateBlock, restoredB);
}
} // namespace
