#include "ShownEditorSupport.h"

#include "common/ScreenshotWriter.h"
#include "editor/presets/PresetListDetail.h"

#include <thread>
#include <vector>

namespace
{
// A host restores a state while the window is open: on undo, from its own preset menu, when a
// project snapshot is recalled. It may do so on any thread.
juce::MemoryBlock stateWithSlotBActive (const juce::String& keyA, const juce::String& keyB)
{
    ZorvathAudioProcessor saved;
    saved.switchToStateB();

    std::vector<float> baselineA, baselineB;
    saved.getSlotBaseline (0, baselineA);
    saved.getSlotBaseline (1, baselineB);
    saved.setSlotInfo (0, keyA, false, true, baselineA);
    // B's values differ from its baseline: B is modified and stays so once restored.
    baselineB[0] = baselineB[0] > 0.5f ? 0.1f : 0.9f;
    saved.setSlotInfo (1, keyB, true, true, baselineB);

    juce::MemoryBlock block;
    saved.getStateInformation (block);
    return block;
}

bool isLit (const BarButton& slotButton)
{
    return slotButton.lightTextWhenOff;
}

TEST_F (ShownEditorFixture, StateRestoredOnAnotherThreadShowsInTheBarSlotButtonsAndModifiedMark)
{
    ASSERT_TRUE (processor->isStateA.load());
    ASSERT_EQ (editor->presetDisplayButton.getButtonText(),
               PresetList::presetDisplayText ("Factory/Default", false));
    ASSERT_TRUE (isLit (editor->slotAButton));

    const auto block = stateWithSlotBActive ("Factory/Bright", "User/Warm");

    // The restoring thread never touches a component: the notice reaches the window through the
    // processor's poller.
    std::thread restoring ([&] { processor->setStateInformation (block.getData(), (int)block.getSize()); });
    restoring.join();
    ASSERT_FALSE (processor->isStateA.load());

    const auto expectedBar = PresetList::presetDisplayText ("User/Warm", true);
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            return editor->presetDisplayButton.getButtonText() == expectedBar &&
                   isLit (editor->slotBButton) && !isLit (editor->slotAButton);
        },
        2000))
        << "bar shows \"" << editor->presetDisplayButton.getButtonText() << "\"";

    // Delete and Save work from these keys: both slots', not only the active one's.
    EXPECT_EQ (editor->slotPresetKey[0], "Factory/Bright");
    EXPECT_EQ (editor->slotPresetKey[1], "User/Warm");
    EXPECT_TRUE (editor->slotDirty[1].load());
    EXPECT_FALSE (editor->slotDirty[0].load());

    writeScreenshot (snapshot(), "restored-state-slot-b.png");

    // Back to A by a second restore: the bar follows again, without the mark.
    const auto again = stateWithSlotBActive ("Factory/Bright", "User/Warm");
    ZorvathAudioProcessor other;
    other.setStateInformation (again.getData(), (int)again.getSize());
    other.switchToStateA();
    juce::MemoryBlock withA;
    other.getStateInformation (withA);
    std::thread secondHost ([&] { processor->setStateInformation (withA.getData(), (int)withA.getSize()); });
    secondHost.join();

    const auto expectedA = PresetList::presetDisplayText ("Factory/Bright", false);
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            return editor->presetDisplayButton.getButtonText() == expectedA && isLit (editor->slotAButton) &&
                   !isLit (editor->slotBButton);
        },
        2000))
        << "bar shows \"" << editor->presetDisplayButton.getButtonText() << "\"";
}
} // namespace
