#include "EditorTestSupport.h"
#include "SlotTestSupport.h"
#include "common/ScreenshotWriter.h"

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

// Closing a menu leaves a delayed call of 250 ms behind; the message loop runs it before the
// test ends, or the leak check would report it at exit.
constexpr int menuCloseDelayMs = 400;

struct SlotMenuTest : EditorFixture
{
    void SetUp() override
    {
        prepare (*processor);
        setClipboard ({});
    }

    void TearDown() override
    {
        pump (menuCloseDelayMs);
        EditorFixture::TearDown();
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
        {
            EXPECT_NEAR (plain (*processor, ParameterIds::inputGain), value, 1e-4f);
        }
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

namespace
{
// The plug-in's window on the test display, as a host shows it; clicks go through its peer as
// the windowing system sends them, so modal blocking takes part.
struct SlotMenuWindowTest : ::testing::Test
{
    ZorvathAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    Editor* editor = nullptr;

    void SetUp() override
    {
        prepare (processor);
        setClipboard ({});
        window.reset (processor.createEditor());
        auto* wrapper = dynamic_cast<zixZavezuv::Editor*> (window.get());
        ASSERT_NE (wrapper, nullptr);
        editor = dynamic_cast<Editor*> (wrapper->getWrappedEditor());
        ASSERT_NE (editor, nullptr);
        window->setOpaque (true);
        window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window->setVisible (true);
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return editor->isShowing(); }, 5000));
    }

    void TearDown() override
    {
        EditorFixture::pump (menuCloseDelayMs);
        if (window != nullptr)
            window->removeFromDesktop();
        window.reset();
        EditorFixture::pump (20);
    }

    juce::Point<float> pointOn (juce::Component& target, juce::Point<int> local) const
    {
        return window->getLocalPoint (&target, local).toFloat();
    }

    // A press and release with the given button and keys held, then a move away.
    void click (juce::Point<float> position, juce::ModifierKeys pressed)
    {
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        static auto time = juce::Time::currentTimeMillis();
        for (const auto mods : {juce::ModifierKeys(), pressed, juce::ModifierKeys()})
        {
            // JUCE reads held keys from the current modifiers, as the X event handler sets them.
            juce::ModifierKeys::currentModifiers = mods;
            time += 300; // far enough apart that no two clicks make a double-click
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);
        }
    }

    void clickOn (juce::Component& target,
                  juce::ModifierKeys pressed = juce::ModifierKeys::leftButtonModifier)
    {
        click (pointOn (target, target.getLocalBounds().getCentre()), pressed);
    }

    // Waits longer than JUCE's own launcher keeps a box open in a background process.
    bool staysOpen (juce::CallOutBox* box)
    {
        juce::Component::SafePointer<juce::CallOutBox> weak (box);
        EditorFixture::pump (1000);
        return weak != nullptr && weak->isShowing() && weak->getAlpha() > 0.99f;
    }
};

TEST_F (SlotMenuWindowTest, RightOrControlClickOpensAMenuThatStaysUntilARowIsClicked)
{
    struct Case
    {
        const char* what;
        int slot;
        juce::ModifierKeys pressed;
    };
    const Case cases[] = {
        {"right click on A", 0, juce::ModifierKeys::rightButtonModifier},
        {"Control click on B", 1, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto activeBefore = processor.activeSlotIndex();
        clickOn (slotButton (*editor, c.slot), c.pressed);
        auto* menu = openMenu (*editor);
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (processor.activeSlotIndex(), activeBefore) << "a menu click never switches the slot";
        EXPECT_TRUE (staysOpen (openBox (*editor)));

        juce::Component::SafePointer<juce::CallOutBox> box (openBox (*editor));
        clickOn (menu->copyStateRow);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return box == nullptr; }));
        EXPECT_TRUE (StateClipboard::getInstance().holdsValidBlockFor (processor));
        // Waited for: on the shared test display another program's window may hold the focus a while.
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return editor->hasKeyboardFocus (true); }, 20000))
            << "shortcuts work again once the menu is gone";
    }
}

// A click outside closes the menu at once and then acts as usual, as with any JUCE call-out; a
// click on the menu's own button only closes it.
TEST_F (SlotMenuWindowTest, ClickOutsideClosesTheMenuAndOnItsButtonOnlyCloses)
{
    struct Case
    {
        const char* what;
        BarButton Editor::*clicked;
        int activeAfter;
    };
    const Case cases[] = {
        {"click on A, the menu's own button", &Editor::slotAButton, 0},
        {"click on B, outside the menu", &Editor::slotBButton, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor->buttonClicked (&editor->slotAButton);
        clickOn (editor->slotAButton, juce::ModifierKeys::rightButtonModifier);
        juce::Component::SafePointer<juce::CallOutBox> box (openBox (*editor));
        ASSERT_TRUE (staysOpen (box));
        ASSERT_FALSE (box->getBounds().contains (editor->slotBButton.getBounds().getCentre()));

        clickOn (editor->*c.clicked);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return box == nullptr; }));
        EXPECT_EQ (processor.activeSlotIndex(), c.activeAfter);
        EXPECT_EQ (editor->stateMenuCallout, nullptr);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}

// The window at 100 % with B's menu open and the pointer on "Copy state", for a person to look
// at; the pixels a broken menu would get wrong are checked.
TEST_F (SlotMenuWindowTest, ScreenshotOfTheOpenMenu)
{
    clickOn (editor->slotBButton, juce::ModifierKeys::rightButtonModifier);
    auto* menu = openMenu (*editor);
    ASSERT_NE (menu, nullptr);
    auto* peer = window->getPeer();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                            pointOn (menu->copyStateRow, menu->copyStateRow.getLocalBounds().getCentre()), {},
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis() + 100000);
    ASSERT_TRUE (staysOpen (openBox (*editor)));
    ASSERT_FLOAT_EQ (menu->copyStateRow.hoverLevel, 1.0f);

    const auto image = window->createComponentSnapshot (window->getLocalBounds());
    writeScreenshot (image, "slot-menu.png");
    ASSERT_EQ (image.getWidth(), Editor::naturalWidth);

    const auto card = window->getLocalArea (menu, menu->getLocalBounds());
    const auto pixel = [&] (int x, int y) { return image.getPixelAt (card.getX() + x, card.getY() + y); };
    EXPECT_EQ (pixel (150, 2), BarButton::barIdleFill) << "first row";
    EXPECT_EQ (pixel (150, 32 + 16), BarButton::barHoverFill) << "the row under the pointer";
    EXPECT_EQ (pixel (0, 64), BarButton::barIdleFill) << "middle rows are square";
    EXPECT_NE (pixel (0, 127), BarButton::barIdleFill) << "bottom corners are rounded";
    EXPECT_NE (pixel (159, 127), BarButton::barIdleFill);

    // Light text on the enabled rows, dark text on the disabled "Paste state".
    const auto brightestIn = [&] (int rowTop)
    {
        float brightest = 0.0f;
        for (int y = rowTop + 4; y < rowTop + 28; ++y)
            for (int x = 16; x < 120; ++x)
                brightest = juce::jmax (brightest, pixel (x, y).getPerceivedBrightness());
        return brightest;
    };
    EXPECT_GT (brightestIn (0), 0.8f);
    EXPECT_LT (brightestIn (64), 0.25f);
    EXPECT_GT (brightestIn (96), 0.8f);
}
} // namespace
