/*
 * Drives the dialog factory end to end over a parent that lives only in memory. Each test opens a
 * confirm, three-choice or preset-name dialog and finds its EmbeddedDialogHost as the parent's
 * last host child. It answers the dialog by a click or a key, then pumps the message loop past the
 * fade so the host can leave. Callbacks record the answers, so the tests can check that each
 * dialog answers exactly once, while still on screen, and never after its parent is gone. The last
 * tests put the parent in a real desktop window, since keyboard focus and the field's focus
 * outline only work there.
 */
#include "DialogTestSupport.h"
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/Factory.h"
#include "ui/dialogs/PresetNameContent.h"
#include "ui/dialogs/ThreeChoiceContent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace DialogTestSupport;
using ZixDialog::EmbeddedDialogHost;
using ZixDialog::Factory;

namespace
{
// Answers as they arrive, with whether the dialog was still on screen at the time.
struct Answers
{
    // The returned callback captures this object and the parent by reference, so both must outlive
    // the dialog. At answer time it looks up the top host again: a visible host means the answer
    // came before the fade-out removed it.
    std::function<void (int)> callback (juce::Component& parent)
    {
        return [this, &parent] (int code)
        {
            codes.push_back (code);
            auto* host = topHost (parent);
            shownWhenAnswered.push_back (host != nullptr && host->isVisible());
        };
    }

    std::vector<int> codes;
    std::vector<bool> shownWhenAnswered;
};

// Casts the host's content to the type the test opened. The caller must name that type, because
// the result is dereferenced without a check.
template <typename Content>
Content& contentOf (EmbeddedDialogHost& host)
{
    return *dynamic_cast<Content*> (host.modalContent);
}

// The ways an open confirm or three-choice dialog can be answered.
enum class Answer
{
    confirmButton,
    secondButton,
    cancelButton,
    returnKey,
    shiftReturn,
    escapeKey
};

// Every answer goes through ConfirmContent, whose buttons both dialog kinds show. The second
// button exists only on ThreeChoiceContent, so that case casts again and is used only with
// three-choice dialogs. Key answers go straight to the host's keyPressed, not through a window.
void give (EmbeddedDialogHost& host, Answer answer)
{
    auto& content = contentOf<ZixDialog::ConfirmContent> (host);
    switch (answer)
    {
        case Answer::confirmButton:
            click (content.confirmButton);
            break;
        case Answer::secondButton:
            click (dynamic_cast<ZixDialog::ThreeChoiceContent&> (content).secondButton);
            break;
        case Answer::cancelButton:
            click (content.cancelButton);
            break;
        case Answer::returnKey:
            host.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            break;
        case Answer::shiftReturn:
            host.keyPressed (
                juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0));
            break;
        case Answer::escapeKey:
            host.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            break;
    }
}
} // namespace

// Each row opens a fresh dialog, waits out the fade-in and answers once, expecting the row's code.
// Two more answers during the fade-out must then add nothing, and once the fade has run the parent
// holds no host.
TEST (DialogFactory, EachAnswerArrivesOnceWhileTheDialogFadesThenItGoes)
{
    struct Case
    {
        const char* name;
        bool threeChoice;
        Answer answer;
        int code;
    };
    // Confirm, Return and Shift+Return give 1, the three-choice second button gives 2, and cancel
    // and Escape give 0.
    const Case cases[] = {
        {"confirm button", false, Answer::confirmButton, 1},
        {"cancel button", false, Answer::cancelButton, 0},
        {"Return", false, Answer::returnKey, 1},
        {"Shift+Return", false, Answer::shiftReturn, 1},
        {"Escape", false, Answer::escapeKey, 0},
        {"first choice", true, Answer::confirmButton, 1},
        {"second choice", true, Answer::secondButton, 2},
        {"three-choice cancel", true, Answer::cancelButton, 0},
        {"three-choice Escape", true, Answer::escapeKey, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PlainParent parent;
        Answers answers;
        if (c.threeChoice)
            Factory::showThreeChoice (&parent, "Unsaved", "Keep the changes?", "SAVE", "DISCARD", "CANCEL",
                                      answers.callback (parent));
        else
            Factory::showConfirm (&parent, "Delete Preset", "Delete it?", "DELETE", "CANCEL",
                                  answers.callback (parent));
        // The host fills the whole parent, so its dim covers everything under the dialog.
        auto* host = topHost (parent);
        ASSERT_NE (host, nullptr);
        EXPECT_EQ (host->getBounds(), parent.getLocalBounds());
        // Waits out the fade-in so that the answer is given to a fully open dialog.
        pump (afterFadeMs);

        give (*host, c.answer);
        // Exactly one code, the row's, and the callback saw the host still visible when it ran.
        ASSERT_EQ (answers.codes, std::vector<int>{c.code});
        EXPECT_EQ (answers.shownWhenAnswered, std::vector<bool>{true});

        // A second answer during the fade-out changes nothing.
        give (*host, Answer::escapeKey);
        // Escape and then a confirm click, both during the fade-out. The click goes through
        // click(), which does nothing on a disabled button.
        give (*host, Answer::confirmButton);
        pump (afterFadeMs);
        EXPECT_EQ (answers.codes, std::vector<int>{c.code});
        EXPECT_TRUE (hostsOver (parent).empty());
    }
}

// Escape starts the close and disables the confirm button at once. Calling onClick directly skips
// the enabled check that click() relies on, so the test reaches whatever guards the answer behind
// it. The only code that arrives is Escape's 0.
TEST (DialogFactory, EscapeThenClickDuringFadeOutGivesOnlyZero)
{
    PlainParent parent;
    Answers answers;
    Factory::showConfirm (&parent, "T", "M", "OK", "CANCEL", answers.callback (parent));
    auto* host = topHost (parent);
    host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    auto& content = contentOf<ZixDialog::ConfirmContent> (*host);
    EXPECT_FALSE (content.confirmButton.isEnabled());
    // Even a click that gets through calls nothing more.
    content.confirmButton.onClick();
    pump (afterFadeMs);
    EXPECT_EQ (answers.codes, std::vector<int>{0});
}

// With empty confirm and cancel texts, the cancel button hides and the confirm button takes the
// label OK and sits alone at x 176. Escape still answers 0, and the code is there before any
// pumping because the host handles the key synchronously.
TEST (DialogFactory, WithoutCancelTextOneCentredButtonAndEscapeStillCancels)
{
    PlainParent parent;
    Answers answers;
    Factory::showConfirm (&parent, "Invalid Name", "This preset name can't be used.", "", "",
                          answers.callback (parent));
    auto& content = contentOf<ZixDialog::ConfirmContent> (*topHost (parent));
    EXPECT_FALSE (content.cancelButton.isVisible());
    EXPECT_EQ (content.confirmButton.getX(), 176);
    EXPECT_EQ (content.confirmButton.getButtonText(), "OK");
    topHost (parent)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (answers.codes, std::vector<int>{0});
    pump (afterFadeMs);
}

// A null parent shows nothing, and a content maker that returns nullptr leaves no host over the
// parent. The 50 ms pump gives any deferred callback a chance to run, and none does.
TEST (DialogFactory, NothingWithoutParentOrContent)
{
    int calls = 0;
    Factory::showConfirm (nullptr, "T", "M", "OK", "CANCEL", [&] (int) { ++calls; });

    PlainParent parent;
    Factory::showOwnedContent<ZixDialog::ConfirmContent> (
        &parent, [] { return nullptr; }, {}, [&] (ZixDialog::ConfirmContent*, int) { ++calls; });
    EXPECT_TRUE (hostsOver (parent).empty());
    pump (50);
    EXPECT_EQ (calls, 0);
}

// A null callback is accepted: the confirm click still closes the dialog, and the host goes after
// the fade.
TEST (DialogFactory, EmptyCallbackStillShowsAndCloses)
{
    PlainParent parent;
    Factory::showConfirm (&parent, "T", "M", "OK", "CANCEL", nullptr);
    auto* host = topHost (parent);
    ASSERT_NE (host, nullptr);
    click (contentOf<ZixDialog::ConfirmContent> (*host).confirmButton);
    pump (afterFadeMs);
    EXPECT_TRUE (hostsOver (parent).empty());
}

// While the dialog is open, the host paints with the content's dialogLookAndFeel. The test then
// closes the dialog and lets the fade finish within the test.
TEST (DialogFactory, DialogsUseTheirOwnLookWhileOpen)
{
    PlainParent parent;
    Factory::showConfirm (&parent, "T", "M", "OK", "CANCEL", nullptr);
    auto* host = topHost (parent);
    EXPECT_EQ (&host->getLookAndFeel(), &contentOf<ZixDialog::ConfirmContent> (*host).dialogLookAndFeel);
    host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pump (afterFadeMs);
}

// Answering the first dialog opens a second one from inside its callback. The second host starts
// with the dim already at 1.0, and the first stops drawing its own, so the level never drops
// between them. After the fade only the second host remains, and Return answers it. Its callback
// adds 10 to tell its codes apart: 1 comes from the first dialog, 11 from the second.
TEST (DialogFactory, DialogOpenedFromAnAnswerTakesTheDimWithoutFlicker)
{
    PlainParent parent;
    std::vector<int> codes;
    float levelTakenOver = -1.0f;
    Factory::showConfirm (&parent, "First", "M", "OK", "CANCEL",
                          [&] (int code)
                          {
                              codes.push_back (code);
                              Factory::showConfirm (&parent, "Second", "M", "OK", "",
                                                    [&] (int c) { codes.push_back (10 + c); });
                              // Read inside the callback, right after the second show and before
                              // any pumping.
                              levelTakenOver = topHost (parent)->getBackdropLevel();
                          });
    auto* first = topHost (parent);
    pump (afterFadeMs);
    click (contentOf<ZixDialog::ConfirmContent> (*first).confirmButton);

    ASSERT_EQ (hostsOver (parent).size(), 2u);
    EXPECT_FALSE (first->drawsDimBackdrop());
    EXPECT_EQ (levelTakenOver, 1.0f);
    pump (afterFadeMs);
    ASSERT_EQ (hostsOver (parent).size(), 1u);
    EXPECT_EQ (topHost (parent)->getBackdropLevel(), 1.0f);
    topHost (parent)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump (afterFadeMs);
    EXPECT_EQ (codes, (std::vector<int>{1, 11}));
    EXPECT_TRUE (hostsOver (parent).empty());
}

// StackingParent records each host pushed at show time and each host popped. Pops wait for the end
// of the fade-out, not for the Escape, and they come in closing order: second, then first.
TEST (DialogFactory, ParentWithAModalStackIsToldOfEachHost)
{
    StackingParent parent;
    Factory::showConfirm (&parent, "First", "M", "OK", "CANCEL", nullptr);
    auto* first = topHost (parent);
    Factory::showThreeChoice (&parent, "Second", "M", "A", "B", "CANCEL", nullptr);
    auto* second = topHost (parent);
    EXPECT_EQ (parent.pushed, (std::vector<juce::Component*>{first, second}));
    EXPECT_TRUE (parent.popped.empty());

    second->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (parent.popped.empty()) << "popped before the fade-out ended";
    pump (afterFadeMs);
    EXPECT_EQ (parent.popped, std::vector<juce::Component*>{second});
    EXPECT_EQ (hostsOver (parent).size(), 1u);

    first->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pump (afterFadeMs);
    EXPECT_EQ (parent.popped, (std::vector<juce::Component*>{second, first}));
}

// A dialog open over a component that is deleted (the host closing the window with a question
// on screen) goes with it and never answers.
TEST (DialogFactory, DialogGoesWithItsDeletedParentWithoutAnswering)
{
    // The phase the dialog is in when its parent is deleted.
    enum class When
    {
        fadingIn,
        open,
        fadingOut
    };
    for (const auto when : {When::fadingIn, When::open, When::fadingOut})
    {
        int calls = 0;
        // The parent is held on the heap so the test can delete it while the dialog is up.
        auto parent = std::make_unique<StackingParent>();
        Factory::showConfirm (parent.get(), "T", "M", "OK", "CANCEL", [&] (int) { ++calls; });
        // SafePointers turn null when their component is deleted, which is how the test sees the
        // host and the content go with the parent.
        juce::Component::SafePointer<EmbeddedDialogHost> host (topHost (*parent));
        juce::Component::SafePointer<juce::Component> content (host->modalContent);
        if (when != When::fadingIn)
            pump (afterFadeMs);
        // Escape answers 0 at once, so that call is cleared. The 60 ms pump leaves the host
        // partway through its fade-out when the parent goes.
        if (when == When::fadingOut)
        {
            host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            pump (60);
            calls = 0;
        }

        parent.reset();
        EXPECT_EQ (host, nullptr);
        EXPECT_EQ (content, nullptr);
        // Pumping past a full fade checks that nothing left running answers later.
        pump (afterFadeMs);
        EXPECT_EQ (calls, 0);
    }
}

// The callback deletes the parent, and with it the host, while the answer is being delivered. The
// test expects the second button's code 2 exactly once and nothing more after the fade time.
TEST (DialogFactory, AnswerThatDeletesTheParentIsSafe)
{
    auto parent = std::make_unique<PlainParent>();
    std::vector<int> codes;
    Factory::showThreeChoice (parent.get(), "T", "M", "A", "B", "C",
                              [&] (int code)
                              {
                                  codes.push_back (code);
                                  parent.reset();
                              });
    auto* host = topHost (*parent);
    pump (afterFadeMs);
    click (contentOf<ZixDialog::ThreeChoiceContent> (*host).secondButton);
    EXPECT_EQ (parent, nullptr);
    pump (afterFadeMs);
    EXPECT_EQ (codes, std::vector<int>{2});
}

// The proposal My Preset is nine characters and opens fully selected as 0 to 9, so inserting Warm
// Bass replaces it. Every way out passes the field's text, Cancel included with code 0, and Return
// in the field confirms.
TEST (PresetNameDialog, ButtonsAndReturnInTheFieldGiveTheFieldsText)
{
    struct Case
    {
        const char* name;
        int code;
    };
    for (const auto& c : {Case{"SAVE", 1}, Case{"CANCEL", 0}, Case{"Return", 1}})
    {
        SCOPED_TRACE (c.name);
        PlainParent parent;
        std::vector<std::pair<int, juce::String>> answers;
        ZixDialog::Factory::showPresetName (
            &parent, "Save Preset", "Enter a name for the new preset", "My Preset",
            [&] (int code, juce::String& text) { answers.emplace_back (code, text); });
        auto& content = contentOf<ZixDialog::PresetNameContent> (*topHost (parent));
        EXPECT_EQ (content.inputEditor.getHighlightedRegion(), juce::Range<int> (0, 9));
        content.inputEditor.insertTextAtCaret ("Warm Bass");

        if (juce::String (c.name) == "SAVE")
            click (content.confirmButton);
        else if (juce::String (c.name) == "CANCEL")
            click (content.cancelButton);
        else
            EXPECT_TRUE (content.inputEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));

        ASSERT_EQ (answers.size(), 1u);
        EXPECT_EQ (answers[0].first, c.code);
        EXPECT_EQ (answers[0].second, "Warm Bass");
        pump (afterFadeMs);
        // No second answer arrives during the fade-out, and the host is gone after it.
        EXPECT_EQ (answers.size(), 1u);
        EXPECT_TRUE (hostsOver (parent).empty());
    }
}

// The field takes whatever can be typed, the characters a file name cannot hold included: the
// save flow makes a file name of the text and says when it cannot. Keys that type nothing are
// left to the dialog, and a pasted line break becomes a space.
TEST (PresetNameDialog, FieldAcceptsAndRefusesCharacters)
{
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        juce::String expected;
        bool consumed;
    };
    // A key with no key code that carries only a character, the way typing that character delivers
    // it.
    const auto typed = [] (juce::juce_wchar c) { return juce::KeyPress (0, {}, c); };
    const Case cases[] = {
        {"letter", typed ('a'), "a", true},
        {"digit", typed ('7'), "7", true},
        {"space", typed (' '), " ", true},
        {"dot", typed ('.'), ".", true},
        {"colon", typed (':'), ":", true},
        {"question mark", typed ('?'), "?", true},
        {"slash", typed ('/'), "/", true},
        {"backslash", typed ('\\'), "\\", true},
        {"asterisk", typed ('*'), "*", true},
        {"double quote", typed ('"'), "\"", true},
        {"angle brackets", typed ('<'), "<", true},
        {"vertical bar", typed ('|'), "|", true},
        {"accented letter", typed (0xE9), juce::String::charToString (0xE9), true},
        {"CJK character", typed (0x97F3), juce::String::charToString (0x97F3), true},
        {"control character", typed (0x01), "", false},
        {"tab", juce::KeyPress (juce::KeyPress::tabKey, {}, '\t'), "", false},
        {"Shift+Return", juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, '\r'),
         "", false},
    };

    // Each case starts from an empty field. Keys the field refuses return false, so the dialog can
    // take them, and they leave the text empty.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZixDialog::PresetNameContent content ("Save Preset", "Enter a name", "");
        EXPECT_EQ (content.inputEditor.keyPressed (c.key), c.consumed);
        EXPECT_EQ (content.inputEditor.getText(), c.expected);
    }

    ZixDialog::PresetNameContent content ("Save Preset", "Enter a name", "");
    // Each of the line break characters becomes one space, so the CRLF pair gives two: Warm,
    // space, Bass, two spaces, Line.
    content.inputEditor.insertTextAtCaret ("Warm\nBass\r\nLine");
    EXPECT_EQ (content.inputEditor.getText(), "Warm Bass  Line");
}

// Focus needs a mapped window: these run in one on the virtual display.
TEST (PresetNameDialog, OpensFocusedWithTheNameSelectedAndKeysReachTheRightPlace)
{
    PlainParent parent;
    DesktopWindow window (parent);
    // Without a mapped window focus never arrives, and every check after this would fail for that
    // reason alone.
    ASSERT_TRUE (window.mapped);

    std::vector<std::pair<int, juce::String>> answers;
    ZixDialog::Factory::showPresetName (&parent, "Save Preset", "Enter a name for the new preset", "Warm",
                                        [&] (int code, juce::String& text)
                                        { answers.emplace_back (code, text); });
    auto* host = topHost (parent);
    auto& field = contentOf<ZixDialog::PresetNameContent> (*host).inputEditor;
    // The field holds the focus right after the dialog opens, with the proposal Warm selected.
    ASSERT_TRUE (field.hasKeyboardFocus (false));

    // Typing replaces the selected proposal.
    for (auto c : juce::String ("Deep"))
        window.press (juce::KeyPress (0, {}, c));
    // Typed through the window's peer, each character reaches the focused field, and the first one
    // replaces the whole selection.
    EXPECT_EQ (field.getText(), "Deep");

    // The field keeps Escape: the dialog stays open.
    window.press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (answers.empty());

    // Shift+Return passes the field and reaches the host, which confirms.
    EXPECT_TRUE (
        window.press (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    // Exactly one answer: code 1 with the field's text.
    ASSERT_EQ (answers.size(), 1u);
    EXPECT_EQ (answers[0], std::make_pair (1, juce::String ("Deep")));
    pump (afterFadeMs);
}

// Compares one pixel of the field's top edge in two states: with focus in the field, and after the
// host takes the focus. It should be bright with focus and dark without.
TEST (DialogLook, TextFieldOutlineOnlyWhileFocused)
{
    PlainParent parent;
    DesktopWindow window (parent);
    ASSERT_TRUE (window.mapped);
    ZixDialog::Factory::showPresetName (&parent, "Save Preset", "Enter a name", "Warm", nullptr);
    auto* host = topHost (parent);
    auto& content = contentOf<ZixDialog::PresetNameContent> (*host);
    // Forces full opacity, so the picture does not depend on how far the fade-in has got.
    content.setAlpha (1.0f);

    // The outline's top edge, mid-way along the field.
    const auto outlinePixel = [&]
    {
        // A strip two pixels high on the field's top edge, 200 pixels in from its left, in the
        // content's coordinates. Its top-left pixel lies on the outline.
        const auto area =
            content.inputEditor.getBounds().withHeight (2).withX (content.inputEditor.getX() + 200);
        const auto image = content.createComponentSnapshot (area);
        return image.getPixelAt (0, 0);
    };
    ASSERT_TRUE (content.inputEditor.hasKeyboardFocus (true));
    const auto focused = outlinePixel();
    // The host grabbing focus takes it away from the field.
    host->grabKeyboardFocus();
    ASSERT_FALSE (content.inputEditor.hasKeyboardFocus (true));
    const auto unfocused = outlinePixel();
    EXPECT_GT (focused.getBrightness(), 0.8f);
    EXPECT_LT (unfocused.getBrightness(), 0.3f);
    host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pump (afterFadeMs);
}
