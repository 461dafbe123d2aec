#include "EditorTestSupport.h"
#include "WrapperTestSupport.h"

#include "editor/ShortcutPreference.h"
#include "editor/ZavezuvEditor.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/PresetNameContent.h"
#include "ui/toolkit/ControlTestSupport.h"

#include <functional>
#include <memory>

namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;

// A point of the background art with no control on it.
const juce::Point<int> emptyBackground{600, 480};

// One instance's window on the test display, made under a given plug-in format, with the
// shortcuts on or off before the window opens. The window's parts want no focus from the test:
// it only looks at what the window takes by itself or on a click.
struct FocusWindow
{
    std::unique_ptr<ZorvathAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    std::unique_ptr<wrapper_test::FakeHost> host;
    ZorvathAudioProcessorEditor* editor = nullptr;

    FocusWindow (Wrapper wrapper, bool shortcutsOn)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        processor = std::make_unique<ZorvathAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor->uiShortcutsEnabled = shortcutsOn ? 1 : 0;

        window.reset (processor->createEditor());
        editor = dynamic_cast<ZorvathAudioProcessorEditor*> (
            dynamic_cast<zixZavezuv::Editor&> (*window).getWrappedEditor());
        host = std::make_unique<wrapper_test::FakeHost> (*window, wrapper_test::FakeHost::Mode::follows);
    }

    ~FocusWindow()
    {
        host.reset();
        window.reset();
        EditorFixture::pump (20);
        processor.reset();
    }

    // Whether anything in this window holds the keyboard focus, in JUCE or on the display.
    bool holdsFocus() const
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        const auto componentFocused =
            focused != nullptr && (focused == host.get() || host->isParentOf (focused));
        auto* peer = host->getPeer();
        return componentFocused || (peer != nullptr && peer->isFocused());
    }

    zixZavezuv::Surface& surface() const { return dynamic_cast<zixZavezuv::Editor&> (*window).getSurface(); }
    bool editorHoldsFocus() const { return editor->hasKeyboardFocus (true); }

    // Clicks until the window has mapped and taken the focus, or the time is up: on the shared
    // test display another program's window may take the focus at the same moment.
    bool clickTakesFocus (juce::Point<int> at)
    {
        return EditorFixture::pumpUntil (
            [&]
            {
                wrapper_test::clickAt (*host, at);
                return editorHoldsFocus();
            },
            20000);
    }
};

struct KeyboardFocus : ::testing::Test
{
    void SetUp() override { preferenceFile().deleteRecursively(); }
    void TearDown() override { preferenceFile().deleteRecursively(); }
    static juce::File preferenceFile()
    {
        return zixUiShortcuts::preferenceFile (zixUiShortcuts::productName);
    }
};

struct FormatCase
{
    const char* name;
    Wrapper wrapper;
    bool shortcutsOn;
    bool focusWhenShown;
    bool focusOnClick;
};

// Under a plug-in format the host keeps its keys until the user clicks into the window; the
// Standalone takes them when shown; with shortcuts off nothing takes the focus for them.
TEST_F (KeyboardFocus, TakenWhenShownOnlyByTheStandaloneAndOnAClickOnlyForShortcuts)
{
    const FormatCase cases[] = {
        {"VST3", juce::AudioProcessor::wrapperType_VST3, true, false, true},
        {"LV2", juce::AudioProcessor::wrapperType_LV2, true, false, true},
        {"Standalone", juce::AudioProcessor::wrapperType_Standalone, true, true, true},
        {"VST3, shortcuts off", juce::AudioProcessor::wrapperType_VST3, false, false, false},
        {"LV2, shortcuts off", juce::AudioProcessor::wrapperType_LV2, false, false, false},
        {"Standalone, shortcuts off", juce::AudioProcessor::wrapperType_Standalone, false, false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FocusWindow w (c.wrapper, c.shortcutsOn);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return w.editor->isShowing(); }, 20000));

        if (c.focusWhenShown)
        {
            EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return w.editorHoldsFocus(); }, 20000));
            continue;
        }

        // Long enough for a focus request posted at opening, and for the window to map.
        EditorFixture::pump (500);
        EXPECT_FALSE (w.holdsFocus()) << "opening the window left the host its keys";

        if (c.focusOnClick)
        {
            EXPECT_TRUE (w.clickTakesFocus (emptyBackground)) << "a click inside the window takes the focus";
            continue;
        }

        // With shortcuts off no click takes the focus: not on the background, a knob, a fader, a
        // button of the bar, nor the preset list or size menu they open, nor a click that closes
        // those again.
        const auto centreOf = [&w] (juce::Component& control)
        { return w.host->getLocalPoint (&control, control.getLocalBounds().getCentre()); };
        const auto listOpen = [&w] { return w.editor->presetCallout != nullptr; };
        const auto sizeMenuOpening = [&w]
        { return w.surface().getMenuState() == zixZavezuv::Surface::menuOpening; };
        const auto settingsOpen = [&w] { return w.editor->settingsPanel.isVisible(); };
        const auto nothingOpen = [&] { return !listOpen() && !settingsOpen() && !sizeMenuOpening(); };
        struct Click
        {
            const char* what;
            juce::Point<int> at;
            std::function<bool()> reached;
        };
        const Click clicks[] = {
            {"background", emptyBackground, nothingOpen},
            {"knob", centreOf (w.editor->lowResoKnob), nothingOpen},
            {"fader", centreOf (w.editor->lowDriveFader), nothingOpen},
            {"B", centreOf (w.editor->slotBButton), [&] { return !w.processor->isStateA.load(); }},
            {"preset display, opening the list", centreOf (w.editor->presetDisplayButton), listOpen},
            {"+, closing the list and opening settings", centreOf (w.editor->settingsButton),
             [&] { return !listOpen() && settingsOpen(); }},
            {"+ again", centreOf (w.editor->settingsButton), nothingOpen},
            {"size button, opening the menu", {874, 508}, sizeMenuOpening},
            {"background, closing the menu", emptyBackground, [&] { return !sizeMenuOpening(); }},
        };
        for (const auto& click : clicks)
        {
            SCOPED_TRACE (click.what);
            wrapper_test::clickAt (*w.host, click.at);
            EditorFixture::pump (50);
            EXPECT_TRUE (click.reached()) << "the click reached what it aimed at";
            EXPECT_FALSE (w.holdsFocus());
        }
    }
}

// Switching the shortcuts off gives the focus up and keeps it off; switching them on by a click
// inside the window takes it, so the next key already works.
TEST_F (KeyboardFocus, SwitchingShortcutsOffGivesTheFocusUpAndOnTakesItBack)
{
    FocusWindow w (juce::AudioProcessor::wrapperType_VST3, true);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return w.editor->isShowing(); }, 20000));
    EditorFixture::pump (300);
    ASSERT_TRUE (w.clickTakesFocus (emptyBackground));

    w.editor->buttonClicked (&w.editor->shortcutsButton);
    ASSERT_EQ (w.processor->uiShortcutsEnabled.load() & 1, 0);
    EXPECT_FALSE (w.editorHoldsFocus());
    EXPECT_FALSE (w.editor->getWantsKeyboardFocus());
    wrapper_test::clickAt (*w.host, emptyBackground);
    EditorFixture::pump (50);
    EXPECT_FALSE (w.editorHoldsFocus());

    w.editor->buttonClicked (&w.editor->shortcutsButton);
    ASSERT_EQ (w.processor->uiShortcutsEnabled.load() & 1, 1);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return w.editorHoldsFocus(); }, 2000));
}

// A control that needs typing still takes the focus with shortcuts off: the value field of a knob.
TEST_F (KeyboardFocus, AValueFieldTakesTheFocusWithShortcutsOff)
{
    FocusWindow w (juce::AudioProcessor::wrapperType_VST3, false);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return w.editor->isShowing(); }, 20000));
    EditorFixture::pump (300);

    auto& knob = w.editor->lowResoKnob;
    ControlTestSupport::doubleClick (knob, knob.getLocalBounds().getCentre().toFloat());
    auto* field = knob.getInlineEditor();
    ASSERT_NE (field, nullptr);
    EXPECT_TRUE (EditorFixture::pumpUntil (
        [field]
        {
            auto* text = field->getCurrentTextEditor();
            return text != nullptr && text->hasKeyboardFocus (false);
        },
        20000));
    EXPECT_FALSE (w.editor->getWantsKeyboardFocus());
}
// A host and its window manager take the system's focus from the plug-in window on every click,
// and JUCE's window takes it back; JUCE then hands the component focus to whatever held it when
// the window lost the system's focus, without telling the field that has it since. What the
// user types still reaches the field clicked into, or opened by a double-click, and Return
// works there as in the Standalone.
TEST_F (KeyboardFocus, TypingReachesAFieldThroughTheHostsFocusRoundTrip)
{
    struct TypingCase
    {
        const char* name;
        Wrapper wrapper;
        bool shortcutsOn;
    };
    const TypingCase cases[] = {
        {"VST3", juce::AudioProcessor::wrapperType_VST3, true},
        {"LV2", juce::AudioProcessor::wrapperType_LV2, true},
        {"LV2, shortcuts off", juce::AudioProcessor::wrapperType_LV2, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FocusWindow w (c.wrapper, c.shortcutsOn);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return w.editor->isShowing(); }, 20000));
        EditorFixture::pump (300);
        auto* peer = w.host->getPeer();
        ASSERT_NE (peer, nullptr);
        if (c.shortcutsOn)
        {
            ASSERT_TRUE (w.clickTakesFocus (emptyBackground));
        }

        // What the windowing system delivers around one click in a host.
        const auto aroundOneClick = [peer] (const std::function<void()>& click)
        {
            peer->handleFocusLoss();
            click();
            peer->handleFocusGain();
        };
        const auto type = [peer] (const juce::String& text)
        {
            for (auto character : text)
                peer->handleKeyPress (juce::KeyPress (character, {}, character));
        };
        const auto pressReturn = [peer]
        { peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)); };

        // The preset name, typed after a click on the field of the save dialog that a click on the
        // preset list opened.
        aroundOneClick ([&] { w.editor->doSavePreset(); });
        ZixDialog::PresetNameContent* dialog = nullptr;
        for (auto* child : w.editor->getChildren())
            if (auto* host = dynamic_cast<ZixDialog::EmbeddedDialogHost*> (child))
                dialog = dynamic_cast<ZixDialog::PresetNameContent*> (host->modalContent);
        ASSERT_NE (dialog, nullptr);
        auto& nameField = dialog->inputEditor;
        aroundOneClick ([&] { wrapper_test::clickOn (*w.host, nameField); });
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return nameField.hasKeyboardFocus (false); }, 2000));
        peer->handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a'));
        const auto name = "typed in " + juce::String (c.name).toLowerCase();
        type (name);
        EXPECT_EQ (nameField.getText(), name);
        pressReturn();
        const auto saved = w.processor->presetStore->getPresetsRoot().getChildFile ("User/" + name + ".zix");
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return saved.existsAsFile(); }, 5000));

        // A knob's value, typed into the field its double-click opens.
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return w.editor->modalHostCount == 0; }, 5000));
        auto& knob = w.editor->lowResoKnob;
        const auto typedValue = knob.getValueFromText ("7");
        ASSERT_NE (knob.getValue(), typedValue);
        const auto knobCentre = knob.getLocalBounds().getCentre().toFloat();
        aroundOneClick ([&] { ControlTestSupport::doubleClick (knob, knobCentre); });
        auto* valueLabel = knob.getInlineEditor();
        ASSERT_NE (valueLabel, nullptr);
        EXPECT_TRUE (EditorFixture::pumpUntil (
            [valueLabel]
            {
                auto* field = valueLabel->getCurrentTextEditor();
                return field != nullptr && field->hasKeyboardFocus (false);
            },
            2000));
        type ("7");
        pressReturn();
        EXPECT_NEAR (knob.getValue(), typedValue, 1.0e-6);
    }
}
} // namespace
