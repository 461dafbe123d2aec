#include "EditorTestSupport.h"
#include "SlotTestSupport.h"

#include "editor/ZavezuvEditor.h"
#include "editor/ZixStateMenu.h"

using namespace SlotTest;

namespace
{
using Editor = ZorvathAudioProcessorEditor;

BarButton& slotButton (Editor& editor, int slot)
{
    return slot == 0 ? editor.slotAButton : editor.slotBButton;
}

juce::CallOutBox* openBox (Editor& editor)
{
    return dynamic_cast<juce::CallOutBox*> (editor.stateMenuCallout.getComponent());
}

ZixStateMenu* openMenu (Editor& editor)
{
    auto* box = openBox (editor);
    return box != nullptr ? dynamic_cast<ZixStateMenu*> (box->getChildComponent (0)) : nullptr;
}

ZixStateMenu& showMenu (Editor& editor, int slot)
{
    editor.showStateContextMenuForSlot (slot, slotButton (editor, slot));
    auto* menu = openMenu (editor);
    if (menu == nullptr)
        throw std::runtime_error ("no slot menu");
    return *menu;
}

// Clicks a row as a user would and waits until JUCE has deleted the box.
void clickRow (Editor& editor, BarButton& row)
{
    juce::Component::SafePointer<juce::CallOutBox> box (openBox (editor));
    row.triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return box == nullptr; }))
        << "every row click closes the menu";
    EXPECT_EQ (editor.stateMenuCallout, nullptr);
}

// The editor's mirror of a slot must show what the processor holds after every row.
void expectMirrorMatches (Editor& editor, ZorvathAudioProcessor& processor, int slot)
{
    const auto record = readSlot (processor, slot);
    EXPECT_EQ (editor.slotPresetKey[slot], record.key);
    EXPECT_EQ (editor.slotDirty[(size_t)slot].load(), record.dirty);
    for (size_t i = 0; i < ParameterIds::numTracked; ++i)
        EXPECT_EQ (editor.slotBaseline[slot][i], record.baseline[i]);
}

struct SlotMenuTest : EditorFixture
{
    void SetUp() override
    {
        prepare (*processor);
        setClipboard ({});
    }
};

TEST_F (SlotMenuTest, RowsNameTheirSlotAndSitInACardOverItsButton)
{
    for (int slot : {0, 1})
    {
        SCOPED_TRACE (slot);
        auto& menu = showMenu (*editor, slot);
        auto& box = *openBox (*editor);

        EXPECT_EQ (menu.copyToOtherRow.getButtonText(), slot == 0 ? "Copy A to B" : "Copy B to A");
        EXPECT_EQ (menu.copyStateRow.getButtonText(), "Copy state");
        EXPECT_EQ (menu.pasteStateRow.getButtonText(), "Paste state");
        EXPECT_EQ (menu.resetRow.getButtonText(), "Reset to default");

        struct Corners
        {
            BarButton& row;
            bool tl, tr, bl, br;
        };
        int top = 0;
        for (const auto& c : {Corners{menu.copyToOtherRow, true, true, false, false},
                              Corners{menu.copyStateRow, false, false, false, false},
                              Corners{menu.pasteStateRow, false, false, false, false},
                              Corners{menu.resetRow, false, false, true, true}})
        {
            SCOPED_TRACE (c.row.getButtonText());
            EXPECT_EQ (c.row.getBounds(), juce::Rectangle<int> (0, top, 160, 32));
            EXPECT_EQ (c.row.roundTopLeft, c.tl);
            EXPECT_EQ (c.row.roundTopRight, c.tr);
            EXPECT_EQ (c.row.roundBottomLeft, c.bl);
            EXPECT_EQ (c.row.roundBottomRight, c.br);
            EXPECT_TRUE (c.row.barStyle && c.row.forceLightText && !c.row.innerOutline);
            EXPECT_EQ (c.row.textJustification, juce::Justification::centredLeft);
            EXPECT_EQ (c.row.textIndent, 16);
            top += 32;
        }

        // No border or arrow: the box is the card, centred on the button and lifted by 12 pixels.
        const auto anchor = slotButton (*editor, slot).getBounds();
        EXPECT_EQ (&box.getLookAndFeel(), editor->calloutLookAndFeel.get());
        EXPECT_EQ (box.getParentComponent(), editor.get());
        EXPECT_EQ (box.getWidth(), 160);
        EXPECT_EQ (box.getHeight(), 128);
        EXPECT_EQ (menu.getPosition(), juce::Point<int>());
        EXPECT_EQ (box.getBounds().getCentreX(), anchor.getCentreX());
        EXPECT_EQ (box.getY(), anchor.getBottom() - 12);
        EXPECT_FALSE (menu.isOpaque());

        // The card fades in from transparent over 250 ms.
        EXPECT_LT (box.getAlpha(), 0.5f);
        EXPECT_TRUE (pumpUntil ([&] { return box.getAlpha() > 0.99f; }));
    }
}

TEST_F (SlotMenuTest, OpeningAMenuClosesTheOneAlreadyOpen)
{
    showMenu (*editor, 0);
    juce::Component::SafePointer<juce::CallOutBox> first (openBox (*editor));
    auto& second = showMenu (*editor, 1);
    EXPECT_NE (openBox (*editor), first.getComponent());
    EXPECT_EQ (second.copyToOtherRow.getButtonText(), "Copy B to A");
    EXPECT_TRUE (pumpUntil ([&] { return first == nullptr; }));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
}

// Copy A to B from A's stored block into the live B, and B to A from the live B into the
// stored A: the target takes the source's values, key, flags and baseline, and flashes twice.
TEST_F (SlotMenuTest, CopyToTheOtherSlotCopiesEverythingAndFlashesTheTarget)
{
    const auto activate = [this] (int slot)
    {
        if (editor->activeSlot() != slot)
            editor->handleCommandMessage (switchStateSlotCommandId);
    };

    for (int from : {0, 1})
    {
        SCOPED_TRACE (from);
        const auto to = 1 - from;
        const auto value = from == 0 ? 3.0f : 9.0f;
        activate (from);
        setPlain (*processor, ParameterIds::inputGain, value);
        markSlot (*processor, from, "User/Source " + juce::String (from), 0.2f);
        activate (1);
        pump (20);
        const auto source = readSlot (*processor, from);

        auto& menu = showMenu (*editor, from);
        clickRow (*editor, menu.copyToOtherRow);

        const auto target = readSlot (*processor, to);
        EXPECT_EQ (target.key, source.key);
        EXPECT_TRUE (target.dirty);
        EXPECT_EQ (target.baseline, source.baseline);
        EXPECT_DOUBLE_EQ (valueInBlock (target.block, ParameterIds::inputGain), value);
        if (to == processor->activeSlotIndex())
            EXPECT_NEAR (plain (*processor, ParameterIds::inputGain), value, 1e-4f);
        expectMirrorMatches (*editor, *processor, to);

        EXPECT_EQ (editor->buttonFlash.getBounds(), slotButton (*editor, to).getBounds());
        EXPECT_EQ (editor->buttonFlash.repeatsLeft, 2);
    }
}

// Two plug-in instances in one host process: a state copied in one pastes into the other.
TEST_F (SlotMenuTest, StateCopiedInOneInstancePastesIntoAnother)
{
    setPlain (*processor, ParameterIds::mainDriveQ, 2.5f);
    markSlot (*processor, 0, "User/Shared", 0.3f);
    const auto copied = readSlot (*processor, 0);

    auto& menu = showMenu (*editor, 0);
    EXPECT_FALSE (menu.pasteStateRow.isEnabled()) << "nothing copied yet";
    clickRow (*editor, menu.copyStateRow);
    EXPECT_EQ (editor->buttonFlash.getBounds(), editor->slotAButton.getBounds());
    EXPECT_EQ (editor->buttonFlash.repeatsLeft, 2);

    ZorvathAudioProcessor otherProcessor;
    prepare (otherProcessor);
    auto other = std::make_unique<Editor> (otherProcessor);
    for (int slot : {1, 0})
    {
        SCOPED_TRACE (slot);
        auto& otherMenu = showMenu (*other, slot);
        EXPECT_TRUE (otherMenu.pasteStateRow.isEnabled());
        clickRow (*other, otherMenu.pasteStateRow);

        const auto pasted = readSlot (otherProcessor, slot);
        EXPECT_EQ (pasted.key, "User/Shared");
        EXPECT_TRUE (pasted.dirty);
        EXPECT_EQ (pasted.baseline, copied.baseline);
        EXPECT_DOUBLE_EQ (valueInBlock (pasted.block, ParameterIds::mainDriveQ), 2.5);
        expectMirrorMatches (*other, otherProcessor, slot);
        EXPECT_EQ (other->buttonFlash.getBounds(), slotButton (*other, slot).getBounds());
        EXPECT_FLOAT_EQ (other->buttonFlash.peakAlpha, 0.35f);
        EXPECT_EQ (other->buttonFlash.repeatsLeft, 1);
    }
    EXPECT_NEAR (plain (otherProcessor, ParameterIds::mainDriveQ), 2.5f, 1e-4f)
        << "the active slot applies at once";
    EXPECT_EQ (other->presetDisplayButton.getButtonText(), " Shared * ");

    other.reset();
    pump (20);
}

// The paste row is enabled only for a clipboard the processor takes; pasted anyway (a click
// that slips past the check), a bad clipboard changes nothing and nothing flashes.
TEST_F (SlotMenuTest, BadClipboardDisablesPasteAndChangesNothingWhenPastedAnyway)
{
    markSlot (*processor, 1, "User/Untouched", 0.6f);
    for (const auto& c : badClipboardCases())
    {
        SCOPED_TRACE (c.what);
        setClipboard (c.block);
        for (int slot : {0, 1})
        {
            const auto before = readSlot (*processor, slot);
            const auto liveBefore = plain (*processor, ParameterIds::big);
            auto& menu = showMenu (*editor, slot);
            EXPECT_EQ (menu.pasteStateRow.isEnabled(), c.passesTheMenuCheck);

            editor->buttonFlash.setVisible (false);
            juce::Component::SafePointer<juce::CallOutBox> box (openBox (*editor));
            menu.pasteStateRow.onClick();
            EXPECT_TRUE (pumpUntil ([&] { return box == nullptr; }));

            EXPECT_EQ (readSlot (*processor, slot), before);
            EXPECT_EQ (plain (*processor, ParameterIds::big), liveBefore);
            EXPECT_FALSE (editor->buttonFlash.isVisible()) << "a failed paste does not flash";
        }
    }
}

TEST_F (SlotMenuTest, ResetGivesTheSlotDefaultsAndKeepsTheBypass)
{
    std::vector<float> defaults;
    for (auto* parameter : processor->trackedParameters)
        defaults.push_back (parameter->getDefaultValue());

    for (int slot : {1, 0})
    {
        SCOPED_TRACE (slot);
        setPlain (*processor, ParameterIds::bypassOn, 1.0f);
        for (const auto* id : ParameterIds::trackedOrder)
            setPlain (*processor, id,
                      processor->valueTreeState.getParameter (id)->getNormalisableRange().end);
        processor->switchToStateB();
        processor->switchToStateA(); // both slots now hold the far values
        markSlot (*processor, slot, "User/Loud", 0.9f);

        auto& menu = showMenu (*editor, slot);
        clickRow (*editor, menu.resetRow);

        const auto reset = readSlot (*processor, slot);
        EXPECT_EQ (reset.key, "Factory/Default");
        EXPECT_FALSE (reset.dirty);
        EXPECT_TRUE (reset.hasBaseline);
        EXPECT_EQ (reset.baseline, defaults);
        for (size_t i = 0; i < defaults.size(); ++i)
        {
            auto* parameter = processor->trackedParameters[i];
            EXPECT_DOUBLE_EQ (valueInBlock (reset.block, parameter->paramID),
                              parameter->convertFrom0to1 (defaults[i]))
                << parameter->paramID;
        }
        EXPECT_GT (plain (*processor, ParameterIds::bypassOn), 0.5f) << "bypass is not part of a slot";
        expectMirrorMatches (*editor, *processor, slot);
        EXPECT_EQ (editor->buttonFlash.getBounds(), slotButton (*editor, slot).getBounds());
        EXPECT_FLOAT_EQ (editor->buttonFlash.peakAlpha, 0.3f);
        EXPECT_EQ (editor->buttonFlash.repeatsLeft, 1);
    }
    pump (300);
    EXPECT_FALSE (processor->slots[0].dirty.load()) << "the live values equal the new baseline";
}

// A row clicked after its editor has closed does nothing; the menu is gone with the editor.
TEST_F (SlotMenuTest, ClosingTheEditorWithTheMenuOpenLeavesNothingBehind)
{
    auto& menu = showMenu (*editor, 0);
    juce::Component::SafePointer<juce::CallOutBox> box (openBox (*editor));
    juce::Component::SafePointer<ZixStateMenu> weakMenu (&menu);
    auto reset = menu.resetRow.onClick;
    markSlot (*processor, 0, "User/Kept", 0.4f);

    editor.reset();
    reset();
    EXPECT_EQ (readSlot (*processor, 0).key, "User/Kept");
    EXPECT_TRUE (pumpUntil ([&] { return box == nullptr && weakMenu == nullptr; }));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
} // namespace
