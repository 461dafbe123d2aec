/*
 * Tests the editor's keyboard shortcuts and the preference file that switches them on or off.
 * NoPreferenceFile clears the file around every test. ShortcutKeys calls the key listener directly
 * with a table of presses and records the commands it sends. ShortcutWindow puts the wrapped
 * editor on the desktop and types through its peer, so that focus, dialogs and text fields take
 * part. ShortcutSharing and ShortcutPreferenceAtOpen check how the SHORTCUTS button, the file and
 * a host's saved project set uiShortcutsEnabled; in that word, bit 0 means on and bit 1 means the
 * file governs it.
 */
#include "EditorTestSupport.h"

#include "editor/InfoKeyListener.h"
#include "editor/ShortcutPreference.h"
#include "editor/ZavezuvEditor.h"
#include "ui/dialogs/Factory.h"
#include "ui/toolkit/ControlTestSupport.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;
// Modifier sets for the key presses in the table and the tests; controlShift ors two flags into
// one set.
const juce::ModifierKeys shift{juce::ModifierKeys::shiftModifier};
const juce::ModifierKeys control{juce::ModifierKeys::ctrlModifier};
const juce::ModifierKeys alt{juce::ModifierKeys::altModifier};
const juce::ModifierKeys controlShift{juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier};

// The file that holds the product's shortcut preference; the fixtures delete it, and the sharing
// tests read back what the button wrote.
juce::File preferenceFile()
{
    return zixUiShortcuts::preferenceFile (zixUiShortcuts::productName);
}

// The type set here applies only to the next processor constructed. It is reset afterwards so that
// processors built directly later are not given this format. The format decides which editors
// share the switch.
std::unique_ptr<ZorvathAudioProcessor> makeProcessor (Wrapper wrapper)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
    auto processor = std::make_unique<ZorvathAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// Every test starts without a preference, and leaves none for the tests after it. The folder
// stays: it holds the presets too.
struct NoPreferenceFile : ::testing::Test
{
    void SetUp() override { preferenceFile().deleteRecursively(); }
    void TearDown() override { preferenceFile().deleteRecursively(); }
};

// Records the commands the key listener sends instead of running them.
struct RecordingEditor : ZorvathAudioProcessorEditor
{
    using ZorvathAudioProcessorEditor::ZorvathAudioProcessorEditor;
    // Records each id instead of acting on it, so that a test can compare the whole list with the
    // one command it expects.
    void handleCommandMessage (int commandId) override { commands.push_back (commandId); }
    std::vector<int> commands;
};

// One row of the key table; name feeds SCOPED_TRACE so that a failure names the key.
struct KeyCase
{
    std::string name;
    juce::KeyPress key;
    int command; // 0: not a shortcut
};

std::vector<KeyCase> keyCases()
{
    std::vector<KeyCase> cases;
    // Each letter yields four rows (plain, Shift, Control and Alt), all mapped to the same
    // command.
    const std::pair<char, int> letters[] = {
        {'i', toggleSettingsPanelCommandId}, {'a', switchStateSlotCommandId},
        {'b', toggleBypassCommandId},        {'c', copyActiveSlotCommandId},
        {'m', cycleClipModeCommandId},       {'p', togglePresetBrowserCommandId},
        {'g', toggleDeveloperPanelCommandId}};

    for (const auto& [lower, command] : letters)
    {
        // ASCII letters differ by 0x20 between cases: 'i' (0x69) gives 'I' (0x49).
        const auto upper = (char)(lower - 0x20);
        cases.push_back ({std::string (1, lower), juce::KeyPress (lower, {}, lower), command});
        cases.push_back ({std::string ("Shift+") + upper, juce::KeyPress (upper, shift, upper), command});
        // As X11 delivers it: the control character as text, the letter as key code. Control+I
        // and Control+M arrive as Tab's and Return's characters.
        cases.push_back ({std::string ("Control+") + upper,
                          juce::KeyPress (lower, control, (juce::juce_wchar) (lower - 0x60)), command});
        // Alt with the lower-case letter is a shortcut too.
        cases.push_back ({std::string ("Alt+") + lower, juce::KeyPress (lower, alt, lower), command});
    }

    // Shift with Left or Right steps through presets, and so does Control+Shift+Right; the plain
    // arrows and Shift+Up further down are not shortcuts.
    const auto right = juce::KeyPress::rightKey, left = juce::KeyPress::leftKey;
    cases.push_back ({"Shift+Right", juce::KeyPress (right, shift, 0), nextPresetCommandId});
    cases.push_back ({"Shift+Left", juce::KeyPress (left, shift, 0), previousPresetCommandId});
    cases.push_back ({"Control+Shift+Right", juce::KeyPress (right, controlShift, 0), nextPresetCommandId});
    // Control+Shift+C carries the same control character as Control+C (0x03) and still copies the
    // slot.
    cases.push_back ({"Control+Shift+C", juce::KeyPress ('C', controlShift, 0x03), copyActiveSlotCommandId});

    // Rows with command 0 must be refused, so that keyPressed returns false and the host receives
    // the key.
    cases.push_back ({"Right", juce::KeyPress (right), 0});
    cases.push_back ({"Left", juce::KeyPress (left), 0});
    cases.push_back ({"Shift+Up", juce::KeyPress (juce::KeyPress::upKey, shift, 0), 0});
    cases.push_back ({"x", juce::KeyPress ('x', {}, 'x'), 0});
    cases.push_back ({"1", juce::KeyPress ('1', {}, '1'), 0});
    // Same form as the Control rows above ('s' - 0x60 = 0x13), but 's' has no command.
    cases.push_back ({"Control+S, the host's save", juce::KeyPress ('s', control, 0x13), 0});
    cases.push_back ({"Control+X", juce::KeyPress ('x', control, 0x18), 0});
    // Their characters are those of Control+I, Control+M and Control+H; without Control they
    // are only themselves.
    cases.push_back ({"Tab", juce::KeyPress (juce::KeyPress::tabKey, {}, '\t'), 0});
    cases.push_back ({"Return", juce::KeyPress (juce::KeyPress::returnKey, {}, '\r'), 0});
    // Its character is Control+M's '\r', but its key code is returnKey, so it is not taken as
    // Control+M.
    cases.push_back ({"Control+Return", juce::KeyPress (juce::KeyPress::returnKey, control, '\r'), 0});
    cases.push_back ({"Backspace", juce::KeyPress (juce::KeyPress::backspaceKey, {}, 8), 0});
    cases.push_back ({"Escape", juce::KeyPress (juce::KeyPress::escapeKey, {}, 27), 0});
    return cases;
}

// The editor is built in SetUp, after the preference file is deleted, so that opening it finds no
// preference.
struct ShortcutKeys : NoPreferenceFile
{
    std::unique_ptr<ZorvathAudioProcessor> processor = std::make_unique<ZorvathAudioProcessor>();
    std::unique_ptr<RecordingEditor> editor;

    void SetUp() override
    {
        NoPreferenceFile::SetUp();
        editor = std::make_unique<RecordingEditor> (*processor);
    }

    void TearDown() override
    {
        // The editor goes before the processor it refers to; the pump lets pending messages run
        // while the processor still exists.
        editor.reset();
        EditorFixture::pump (20);
        processor.reset();
        NoPreferenceFile::TearDown();
    }

    // Presses every key of the table; with expectCommands false, none may act.
    void pressEveryKey (bool expectCommands)
    {
        for (const auto& c : keyCases())
        {
            SCOPED_TRACE (c.name);
            editor->commands.clear();
            // A row acts only when commands are expected and the row has a command.
            const auto acts = expectCommands && c.command != 0;
            // The return value says whether the listener consumed the key.
            EXPECT_EQ (editor->keyListener->keyPressed (c.key, editor.get()), acts)
                << "a key that does nothing is left to the host";
            EXPECT_EQ (editor->commands, acts ? std::vector<int>{c.command} : std::vector<int>{});
        }
    }
};

TEST_F (ShortcutKeys, EveryKeyOfTheTableRunsItsCommandOnlyWhileShortcutsAreOn)
{
    // Covers on, on and governed, off, and off and governed: only bit 0 decides whether keys act,
    // bit 1 changes nothing here.
    for (const int word : {1, 3, 0, 2})
    {
        SCOPED_TRACE ("option word " + std::to_string (word));
        processor->uiShortcutsEnabled = word;
        pressEveryKey ((word & 1) != 0);
    }
}

TEST_F (ShortcutKeys, NoKeyActsWhileADialogIsOpen)
{
    int answer = -1;
    ZixDialog::Factory::showConfirm (editor.get(), "DELETE PRESET", "Delete it?", "DELETE", "CANCEL",
                                     [&] (int code) { answer = code; });
    // modalHostCount counts the questions stacked over the editor.
    ASSERT_EQ (editor->modalHostCount, 1);

    pressEveryKey (false);
    EXPECT_EQ (answer, -1) << "the question is still open";

    // A second question over the first one: still nothing.
    ZixDialog::Factory::showConfirm (editor.get(), "OVERWRITE", "Overwrite it?", "OK", "CANCEL", [] (int) {});
    ASSERT_EQ (editor->modalHostCount, 2);
    pressEveryKey (false);

    // Each question leaves the stack when its fade-out ends; until then it stays on top.
    for (const int left : {1, 0})
    {
        // Escape answers the top question; pumpUntil waits for its fade-out to end and the count
        // to fall to 1, then to 0.
        editor->topModalHost->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (EditorFixture::pumpUntil ([this, left] { return editor->modalHostCount == left; }));
    }
    // The first question was answered by Escape, whose code is 0.
    EXPECT_EQ (answer, 0);
    // With no question left, the default word lets the whole table act again.
    pressEveryKey (true);
}

//==============================================================================
// The plug-in window on the desktop, as a host shows it: keys go to the focused component and
// climb to the editor.
struct ShortcutWindow : NoPreferenceFile
{
    std::unique_ptr<ZorvathAudioProcessor> processor = std::make_unique<ZorvathAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> window;
    ZorvathAudioProcessorEditor* editor = nullptr;

    void SetUp() override
    {
        NoPreferenceFile::SetUp();
        // createEditor returns the scaling wrapper; the real editor sits inside it, and both casts
        // must succeed.
        window.reset (processor->createEditor());
        auto* wrapper = dynamic_cast<zixZavezuv::Editor*> (window.get());
        ASSERT_NE (wrapper, nullptr);
        editor = dynamic_cast<ZorvathAudioProcessorEditor*> (wrapper->getWrappedEditor());
        ASSERT_NE (editor, nullptr);

        window->setOpaque (true);
        // Putting the window on the desktop gives it the peer that type() and focusSettlesOn use.
        window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window->setVisible (true);
        ASSERT_TRUE (focusSettlesOn (*editor));
    }

    // The test display is shared by test programs running side by side, and another program's
    // window may hold its keyboard focus for a moment: ask for the window's focus again until the
    // target has it. A dialog places its own focus inside itself, so it is only waited for.
    bool focusSettlesOn (juce::Component& target, bool grab = true)
    {
        return EditorFixture::pumpUntil (
            [this, &target, grab]
            {
                if (target.hasKeyboardFocus (true))
                    return true;
                // The window's own focus comes first; only once the peer has focus is the target
                // asked to take keyboard focus, and only when grab is set.
                if (auto* peer = window->getPeer(); peer != nullptr && !peer->isFocused())
                    peer->grabFocus();
                else if (grab)
                    target.grabKeyboardFocus();
                return target.hasKeyboardFocus (true);
            },
            20000);
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->removeFromDesktop();
        window.reset();
        EditorFixture::pump (20);
        processor.reset();
        NoPreferenceFile::TearDown();
    }

    // Sends the key through the peer, so it reaches the focused component and climbs from there;
    // returns whether any component used it.
    bool type (const juce::KeyPress& key) { return window->getPeer()->handleKeyPress (key); }

    float bypass() const
    {
        // The normalised bypass value: the tests read below 0.5 as off and above 0.5 as on.
        return processor->valueTreeState.getParameter (ParameterIds::bypassOn)->getValue();
    }
};

TEST_F (ShortcutWindow, LettersTypedAtAConfirmationNeitherBypassNorSwitchTheSlot)
{
    int answer = -1;
    ZixDialog::Factory::showConfirm (editor, "DELETE PRESET", "Delete it?", "DELETE", "CANCEL",
                                     [&] (int code) { answer = code; });
    // grab is false because the dialog places its own focus; the test only waits for it.
    ASSERT_TRUE (focusSettlesOn (*editor->topModalHost, false));

    // Bypass, switch slot, Control+C copy and the settings panel, each typed while the question
    // holds focus.
    for (const auto& key : {juce::KeyPress ('b', {}, 'b'), juce::KeyPress ('a', {}, 'a'),
                            juce::KeyPress ('c', control, 0x03), juce::KeyPress ('i', {}, 'i')})
        type (key);
    // Lets any queued reaction run before the state is checked.
    EditorFixture::pump (50);

    EXPECT_LT (bypass(), 0.5f);
    EXPECT_TRUE (processor->isStateA.load());
    EXPECT_FALSE (editor->settingsPanel.isVisible());
    EXPECT_EQ (answer, -1);

    type (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return editor->modalHostCount == 0; }));
    EXPECT_EQ (answer, 0);

    // The question gone, the same keys work again.
    ASSERT_TRUE (focusSettlesOn (*editor));
    EXPECT_TRUE (type (juce::KeyPress ('b', {}, 'b')));
    EXPECT_GT (bypass(), 0.5f);
    // Control+A arrives as character 0x01 and still switches the slot, so isStateA becomes false.
    EXPECT_TRUE (type (juce::KeyPress ('a', control, 0x01)));
    EXPECT_FALSE (processor->isStateA.load());
}

TEST_F (ShortcutWindow, KeysTypedIntoAKnobsValueFieldAreNeverShortcuts)
{
    // A double-click opens the knob's inline value editor; the wait below ends once its text
    // editor has focus.
    ControlTestSupport::doubleClick (editor->lowResoKnob,
                                     editor->lowResoKnob.getLocalBounds().getCentre().toFloat());
    auto* label = editor->lowResoKnob.getInlineEditor();
    ASSERT_NE (label, nullptr);
    ASSERT_TRUE (EditorFixture::pumpUntil (
        [label]
        {
            return label->getCurrentTextEditor() != nullptr &&
                   label->getCurrentTextEditor()->hasKeyboardFocus (true);
        }));

    for (const auto& c : keyCases())
    {
        SCOPED_TRACE (c.name);
        // While the text field has focus, the listener refuses every row, even those that have a
        // command.
        EXPECT_FALSE (editor->keyListener->keyPressed (c.key, editor));
    }

    // Typed through the peer, these letters go into the field and neither bypass nor switch the
    // slot.
    type (juce::KeyPress ('b', {}, 'b'));
    type (juce::KeyPress ('a', {}, 'a'));
    EditorFixture::pump (50);
    EXPECT_LT (bypass(), 0.5f);
    EXPECT_TRUE (processor->isStateA.load());
}

//==============================================================================
// The SHORTCUTS button and the editors that share its preference.
struct ShortcutSharing : NoPreferenceFile
{
    // One processor with its editor; press calls the button handler directly, without a mouse.
    struct Instance
    {
        std::unique_ptr<ZorvathAudioProcessor> processor;
        std::unique_ptr<ZorvathAudioProcessorEditor> editor;

        int word() const { return processor->uiShortcutsEnabled.load(); }
        bool buttonOn() const { return editor->shortcutsButton.getToggleState(); }
        void press() const { editor->buttonClicked (&editor->shortcutsButton); }
    };

    std::vector<Instance> instances;

    Instance& open (Wrapper wrapper)
    {
        auto processor = makeProcessor (wrapper);
        auto editor = std::make_unique<ZorvathAudioProcessorEditor> (*processor);
        // push_back may reallocate the vector and invalidate references returned earlier, so the
        // tests reserve room first.
        instances.push_back ({std::move (processor), std::move (editor)});
        return instances.back();
    }

    // Editors go first, then pending messages run, and only then are the processors destroyed.
    void TearDown() override
    {
        for (auto& instance : instances)
            instance.editor.reset();
        EditorFixture::pump (20);
        instances.clear();
        NoPreferenceFile::TearDown();
    }
};

TEST_F (ShortcutSharing, PressingShortcutsSwitchesEveryOpenEditorOfTheSameFormatOnly)
{
    // Four opens fit in the reserved room, so first, second, otherFormat and closed stay valid.
    instances.reserve (4);
    auto& first = open (juce::AudioProcessor::wrapperType_VST3);
    auto& second = open (juce::AudioProcessor::wrapperType_VST3);
    auto& otherFormat = open (juce::AudioProcessor::wrapperType_LV2);
    auto& closed = open (juce::AudioProcessor::wrapperType_VST3);
    const auto subscribed = zixUiShortcuts::numSubscriptions();
    closed.editor.reset();
    // Destroying an editor removes its subscription.
    EXPECT_EQ (zixUiShortcuts::numSubscriptions(), subscribed - 1) << "a closed editor leaves the list";

    // Pressing turns word 1 into 2 (off, governed) in every open VST3 editor and writes "0\n"; LV2
    // and the closed instance keep 1.
    first.press();
    EXPECT_EQ (first.word(), 2);
    EXPECT_FALSE (first.buttonOn());
    EXPECT_EQ (second.word(), 2);
    EXPECT_FALSE (second.buttonOn()) << "the other editor's button follows at once";
    EXPECT_EQ (second.editor->shortcutsButton.customFill, juce::Colour (0xFF2D2D2D));
    EXPECT_FALSE (
        second.editor->keyListener->keyPressed (juce::KeyPress ('b', {}, 'b'), second.editor.get()));
    EXPECT_EQ (otherFormat.word(), 1) << "another plug-in format keeps its own switch";
    EXPECT_TRUE (otherFormat.buttonOn());
    EXPECT_EQ (closed.word(), 1) << "a closed editor is not told";
    EXPECT_EQ (preferenceFile().loadFileAsString(), "0\n");

    // A second press from the other editor gives 3 (on, governed) everywhere and writes "1\n".
    second.press();
    EXPECT_EQ (first.word(), 3);
    EXPECT_TRUE (first.buttonOn());
    EXPECT_EQ (preferenceFile().loadFileAsString(), "1\n");

    first.press();
    // The reopened editor reads "0\n" from the file, which the last press wrote, and takes word 2.
    closed.editor = std::make_unique<ZorvathAudioProcessorEditor> (*closed.processor);
    EXPECT_EQ (closed.word(), 2) << "reopened, it reads the file";
    EXPECT_FALSE (closed.buttonOn());
}

TEST_F (ShortcutSharing, StandaloneWritesTheFileButTellsNoOne)
{
    instances.reserve (3);
    const auto before = zixUiShortcuts::numSubscriptions();
    // Standalone instances add no subscription, so no one else is told of the change.
    auto& app = open (juce::AudioProcessor::wrapperType_Standalone);
    auto& otherApp = open (juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_EQ (zixUiShortcuts::numSubscriptions(), before);
    auto& plugIn = open (juce::AudioProcessor::wrapperType_VST3);

    app.press();
    EXPECT_EQ (app.word(), 2);
    EXPECT_FALSE (app.buttonOn());
    EXPECT_EQ (preferenceFile().loadFileAsString(), "0\n");
    EXPECT_EQ (otherApp.word(), 1);
    EXPECT_EQ (plugIn.word(), 1);
}

// Writing the file fails here, yet both open editors still switch.
TEST_F (ShortcutSharing, AnUnwritableFileStillSwitchesEveryOpenEditor)
{
    instances.reserve (2);
    auto& first = open (juce::AudioProcessor::wrapperType_VST3);
    auto& second = open (juce::AudioProcessor::wrapperType_VST3);
    // A folder in the file's place: root ignores permissions, this it cannot write over.
    const auto blocker = preferenceFile().getChildFile ("kept");
    // A folder stands where the file would be; a child file inside it keeps the folder non-empty,
    // and TearDown's recursive delete removes both.
    ASSERT_TRUE (preferenceFile().createDirectory());
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    first.press();
    EXPECT_EQ (first.word(), 2);
    EXPECT_EQ (second.word(), 2);
    EXPECT_FALSE (second.buttonOn());
    EXPECT_EQ (blocker.loadFileAsString(), "in the way");
}

//==============================================================================
// The preference against the host's project.
struct ShortcutPreferenceAtOpen : NoPreferenceFile
{
    // Serialises a processor whose word is 1 or 0, like a host's saved project.
    static juce::MemoryBlock projectWithShortcuts (bool on)
    {
        ZorvathAudioProcessor saved;
        saved.uiShortcutsEnabled = on ? 1 : 0;
        juce::MemoryBlock block;
        saved.getStateInformation (block);
        return block;
    }
};

TEST_F (ShortcutPreferenceAtOpen, TheFileWinsOverTheProjectAndTheProjectNoLongerChangesIt)
{
    struct Case
    {
        const char* name;
        const char* file; // nullptr: none
        bool projectOn;
        int wordAtOpen;
    };
    // For example, "1\r\n" is not taken as a preference, so the project's off gives 0; "0\n" with
    // the project on gives 2.
    const Case cases[] = {
        {"no file: the project's off", nullptr, false, 0},
        {"on in the file, off in the project", "1\n", false, 3},
        {"off in the file, on in the project", "0\n", true, 2},
        {"a file not written by us", "1\r\n", false, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        preferenceFile().deleteFile();
        // Each case starts with the folder present and either no file or exactly the bytes given.
        preferenceFile().getParentDirectory().createDirectory();
        if (c.file != nullptr)
        {
            ASSERT_TRUE (preferenceFile().replaceWithData (c.file, std::strlen (c.file)));
        }

        ZorvathAudioProcessor processor;
        const auto project = projectWithShortcuts (c.projectOn);
        // The project is loaded before the editor opens; opening the editor then settles the word.
        processor.setStateInformation (project.getData(), (int)project.getSize());
        auto editor = std::make_unique<ZorvathAudioProcessorEditor> (processor);
        EXPECT_EQ (processor.uiShortcutsEnabled.load(), c.wordAtOpen);
        EXPECT_EQ (editor->shortcutsButton.getToggleState(), (c.wordAtOpen & 1) != 0);

        // Reopening a project later changes the switch only while no preference governs it.
        const auto other = projectWithShortcuts (!c.projectOn);
        processor.setStateInformation (other.getData(), (int)other.getSize());
        const auto governed = (c.wordAtOpen & 2) != 0;
        // A governed word stays as it was. Otherwise the second project sets it: a first project
        // that was off means the second is on, which gives 1.
        EXPECT_EQ (processor.uiShortcutsEnabled.load(), governed ? c.wordAtOpen : (c.projectOn ? 0 : 1));

        // Each case closes its editor and flushes messages before its processor leaves scope.
        editor.reset();
        EditorFixture::pump (20);
    }
}
} // namespace
