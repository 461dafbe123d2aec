#include "SlotTestSupport.h"

#include <cmath>

using namespace SlotTest;

namespace
{
// Two plug-in instances in one host process share the clipboard.
struct StateClipboardTest : ::testing::Test
{
    ZorvathAudioProcessor source, target;

    void SetUp() override
    {
        prepare (source);
        prepare (target);
        setClipboard ({});
    }
};

// Copying reads the slot as it is now: for the active slot the live values, for the inactive one
// its stored block. Paste into the active slot applies it at once, into the inactive one stores it.
TEST_F (StateClipboardTest, CopiedSlotPastesIntoAnotherInstanceWithKeyFlagsAndBaseline)
{
    struct Case
    {
        int copiedSlot, pastedSlot;
    };
    for (const auto c : {Case{0, 0}, Case{0, 1}, Case{1, 0}, Case{1, 1}})
    {
        SCOPED_TRACE (testing::Message() << "copy " << c.copiedSlot << " paste " << c.pastedSlot);
        // Slot A is copied while active, slot B from the block stored when it was left.
        source.switchToStateB();
        setPlain (source, ParameterIds::inputGain, -6.0f);
        source.switchToStateA();
        setPlain (source, ParameterIds::inputGain, 4.0f);
        markSlot (source, c.copiedSlot, "User/Warm " + juce::String (c.copiedSlot), 0.125f);
        const auto copied = readSlot (source, c.copiedSlot);

        ASSERT_TRUE (StateClipboard::getInstance().copyFromSlot (source, c.copiedSlot));
        ASSERT_TRUE (StateClipboard::getInstance().pasteIntoSlot (target, c.pastedSlot));

        const auto pasted = readSlot (target, c.pastedSlot);
        EXPECT_EQ (pasted.key, copied.key);
        EXPECT_TRUE (pasted.dirty);
        EXPECT_TRUE (pasted.hasBaseline);
        EXPECT_EQ (pasted.baseline, copied.baseline);
        EXPECT_DOUBLE_EQ (valueInBlock (pasted.block, ParameterIds::inputGain),
                          c.copiedSlot == 0 ? 4.0 : -6.0);
        if (c.pastedSlot == target.activeSlotIndex())
        {
            EXPECT_NEAR (plain (target, ParameterIds::inputGain), c.copiedSlot == 0 ? 4.0f : -6.0f, 1e-4f);
        }
    }
}

TEST_F (StateClipboardTest, PasteKeepsTheBypassOfTheInstanceItLandsIn)
{
    setPlain (source, ParameterIds::bypassOn, 1.0f);
    ASSERT_TRUE (StateClipboard::getInstance().copyFromSlot (source, 0));
    EXPECT_TRUE (std::isnan (
        valueInBlock (StateClipboard::getInstance().getContents().stateBlock, ParameterIds::bypassOn)));

    ASSERT_TRUE (StateClipboard::getInstance().pasteIntoSlot (target, 0));
    EXPECT_LT (plain (target, ParameterIds::bypassOn), 0.5f);
}

TEST_F (StateClipboardTest, ClipboardWithoutKeyPastesUnderTheDefaultKey)
{
    StateClipboard::getInstance().setContents (
        {blockFromXml (R"(<zorvathParams><PARAM id="big" value="0.75"/></zorvathParams>)"),
         {},
         false,
         false,
         {}});

    ASSERT_TRUE (StateClipboard::getInstance().pasteIntoSlot (target, 1));
    const auto pasted = readSlot (target, 1);
    EXPECT_EQ (pasted.key, "Factory/Default");
    EXPECT_FALSE (pasted.dirty);
    EXPECT_FALSE (pasted.hasBaseline);
    EXPECT_EQ (pasted.baseline, std::vector<float> (ParameterIds::numTracked, 0.0f));
    EXPECT_DOUBLE_EQ (valueInBlock (pasted.block, ParameterIds::big), 0.75);
}

// A slot without a valid block (the inactive slot before the host first prepares the plug-in)
// cannot be copied: the clipboard keeps what it held.
TEST (StateClipboard, CopyOfASlotWithoutABlockLeavesTheClipboardAsItWas)
{
    ZorvathAudioProcessor unprepared;
    setClipboard (blockFromXml (R"(<zorvathParams><PARAM id="big" value="0.25"/></zorvathParams>)"),
                  "User/Kept");
    const auto before = StateClipboard::getInstance().getContents();

    EXPECT_FALSE (StateClipboard::getInstance().copyFromSlot (unprepared, 1));
    const auto after = StateClipboard::getInstance().getContents();
    EXPECT_EQ (after.stateBlock, before.stateBlock);
    EXPECT_EQ (after.presetKey, "User/Kept");
    EXPECT_EQ (after.baseline, before.baseline);
}

TEST_F (StateClipboardTest, BadClipboardIsRefusedAndChangesNoSlot)
{
    markSlot (target, 1, "User/Untouched", 0.5f);
    for (const auto& c : badClipboardCases())
    {
        SCOPED_TRACE (c.what);
        setClipboard (c.block);
        EXPECT_EQ (StateClipboard::getInstance().holdsValidBlockFor (target), c.passesTheMenuCheck);

        for (int slot : {0, 1})
        {
            const auto before = readSlot (target, slot);
            const auto liveBefore = plain (target, ParameterIds::big);
            EXPECT_FALSE (StateClipboard::getInstance().pasteIntoSlot (target, slot));
            EXPECT_EQ (readSlot (target, slot), before);
            EXPECT_EQ (plain (target, ParameterIds::big), liveBefore);
        }
    }
}
} // namespace
