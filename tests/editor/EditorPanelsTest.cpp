#include "ShownEditorSupport.h"

#include "ui/dialogs/Factory.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
using Editor = ZorvathAudioProcessorEditor;

struct PanelCase
{
    const char* name;
    InfoPanel Editor::*panel;
    std::function<void (Editor&)> toggle;
};

const PanelCase panelCases[] = {
    {"settings", &Editor::settingsPanel,
     [] (Editor& e) { e.handleCommandMessage (toggleSettingsPanelCommandId); }},
    {"developer", &Editor::developerPanel,
     [] (Editor& e) { e.handleCommandMessage (toggleDeveloperPanelCommandId); }},
    {"info", &Editor::infoPanel, [] (Editor& e) { e.toggleInfoPanel(); }},
};

bool fullyShown (juce::Component& panel)
{
    return panel.isVisible() && panel.getAlpha() >= 1.0f;
}

bool animating (Editor& editor, juce::Component& panel)
{
    return editor.panelAnimator.isAnimating (&panel);
}

int stackIndex (Editor& editor, juce::Component& child)
{
    return editor.getIndexOfChildComponent (&child);
}

// A panel closed and opened again while its fade-out image still fades must end fully shown:
// the fade-out, left running, would hide it when it ends.
TEST_F (ShownEditorFixture, PanelReopenedDuringItsFadeOutEndsFullyShown)
{
    for (const auto& c : panelCases)
        for (const int reopenAfterMs : {0, 60})
        {
            SCOPED_TRACE (juce::String (c.name) + " reopened after " + juce::String (reopenAfterMs) + " ms");
            auto& panel = editor->*c.panel;

            c.toggle (*editor);
            ASSERT_TRUE (pumpUntil ([&] { return fullyShown (panel) && !animating (*editor, panel); }));

            c.toggle (*editor);
            EXPECT_FALSE (panel.isVisible()) << "an image of the panel fades, the panel hides at once";
            EXPECT_TRUE (animating (*editor, panel));
            pump (reopenAfterMs);
            c.toggle (*editor);

            pump (500);
            EXPECT_TRUE (panel.isVisible());
            EXPECT_FLOAT_EQ (panel.getAlpha(), 1.0f);
            EXPECT_FALSE (animating (*editor, panel));
            if (c.panel == &Editor::infoPanel)
            {
                EXPECT_TRUE (editor->clickAwayOverlay.isVisible())
                    << "the reopened panel still closes on a click away";
            }

            c.toggle (*editor);
            ASSERT_TRUE (pumpUntil ([&] { return !animating (*editor, panel); }));
            pump (300);
            EXPECT_FALSE (panel.isVisible());
        }
}

// Panels fade in over their own place, settings and developer take turns at the right, and every
// change leaves the overlays in one fixed order, bottom to top: bypass veil, info hitbox,
// settings or developer panel, click-away layer, info panel, dialogs.
TEST_F (ShownEditorFixture, PanelsFoldInAndOutInTheFixedOverlayOrder)
{
    setParameter (ParameterIds::bypassOn, 1.0f);
    ASSERT_TRUE (pumpUntil ([this] { return editor->bypassOverlay.getAlpha() > 0.79f; }));

    editor->handleCommandMessage (toggleSettingsPanelCommandId);
    EXPECT_LT (editor->settingsPanel.getAlpha(), 1.0f) << "fades in rather than appearing";
    ASSERT_TRUE (pumpUntil ([this] { return fullyShown (editor->settingsPanel); }));

    editor->toggleInfoPanel();
    ASSERT_TRUE (pumpUntil ([this] { return fullyShown (editor->infoPanel); }));

    const auto expectFixedOrder = [this] (juce::Component& rightPanel)
    {
        EXPECT_LT (stackIndex (*editor, editor->bypassOverlay),
                   stackIndex (*editor, editor->infoPanelHitbox));
        EXPECT_LT (stackIndex (*editor, editor->infoPanelHitbox), stackIndex (*editor, rightPanel));
        EXPECT_LT (stackIndex (*editor, rightPanel), stackIndex (*editor, editor->clickAwayOverlay));
        EXPECT_EQ (stackIndex (*editor, editor->clickAwayOverlay) + 1,
                   stackIndex (*editor, editor->infoPanel))
            << "the click-away layer lies directly under the info panel";
    };
    expectFixedOrder (editor->settingsPanel);

    // G swaps the right panel; "+" shows the settings panel closed.
    editor->handleCommandMessage (toggleDeveloperPanelCommandId);
    EXPECT_FALSE (editor->settingsPanel.isVisible());
    ASSERT_TRUE (pumpUntil ([this] { return fullyShown (editor->developerPanel); }));
    EXPECT_EQ (editor->settingsButton.getButtonText(), "+");
    expectFixedOrder (editor->developerPanel);

    // A dialog goes over everything, hides the veil, and the click-away layer leaves the info
    // panel open while it is there.
    ZixDialog::Factory::showConfirm (editor, "Delete Preset", "Delete it?", "DELETE", "CANCEL", nullptr);
    ASSERT_EQ (dialogHosts().size(), 1u);
    EXPECT_EQ (editor->getChildren().getLast(), dialogHosts().back());
    EXPECT_FALSE (editor->bypassOverlay.isVisible());
    editor->onClickAwayOverlayClicked();
    EXPECT_TRUE (editor->infoPanel.isVisible());

    escapeTopDialog();
    ASSERT_TRUE (pumpUntil ([this] { return editor->bypassOverlay.getAlpha() > 0.79f; }));
    expectFixedOrder (editor->developerPanel);

    // Folding out: each panel hides at once and its image fades away.
    editor->handleCommandMessage (toggleDeveloperPanelCommandId);
    editor->toggleInfoPanel();
    EXPECT_FALSE (editor->developerPanel.isVisible());
    EXPECT_FALSE (editor->infoPanel.isVisible());
    EXPECT_TRUE (animating (*editor, editor->developerPanel));
    EXPECT_TRUE (pumpUntil ([this] { return !editor->clickAwayOverlay.isVisible(); }));
}

// A real click anywhere outside the open info panel closes it and reaches nothing below.
TEST_F (ShownEditorFixture, ClickOutsideTheInfoPanelClosesItAndReachesNothingBelow)
{
    wrapper_test::clickOn (*host, editor->infoPanelHitbox);
    ASSERT_TRUE (pumpUntil ([this] { return fullyShown (editor->infoPanel); }));

    // Over the bypass button, which must not switch.
    wrapper_test::clickOn (*host, editor->bypassButton);
    EXPECT_FALSE (editor->infoPanel.isVisible());
    EXPECT_LT (processor->valueTreeState.getParameter (ParameterIds::bypassOn)->getValue(), 0.5f);
    EXPECT_TRUE (pumpUntil ([this] { return !editor->clickAwayOverlay.isVisible(); }));

    // With the panel closed, the same click reaches the button.
    wrapper_test::clickOn (*host, editor->bypassButton);
    EXPECT_GT (processor->valueTreeState.getParameter (ParameterIds::bypassOn)->getValue(), 0.5f);
}

// The state menu as the slot buttons open it: a call-out box over the editor.
juce::Component::SafePointer<juce::Component> openStateMenu (Editor& editor)
{
    auto rows = std::make_unique<juce::Component>();
    rows->setSize (160, 128);
    auto& box =
        juce::CallOutBox::launchAsynchronously (std::move (rows), editor.slotAButton.getBounds(), &editor);
    editor.stateMenuCallout = &box;
    return &box;
}

TEST_F (ShownEditorFixture, StateMenuDismissedFromAnotherThreadClosesOnTheMessageThread)
{
    auto menu = openStateMenu (*editor);
    ASSERT_TRUE (menu->isShowing());

    std::thread ([this] { editor->dismissStateContextMenu(); }).join();
    EXPECT_EQ (editor->stateMenuCallout, menu) << "nothing is done off the message thread";

    EXPECT_TRUE (pumpUntil ([&] { return editor->stateMenuCallout == nullptr; }));
    EXPECT_TRUE (pumpUntil ([&] { return menu == nullptr; })) << "the box deletes itself after its fade";

    // Twice in a row, with nothing open, is harmless.
    editor->dismissStateContextMenu();
    editor->dismissStateContextMenu();
}

// The posted call must never reach an editor that was closed meanwhile. Calls made while the
// editor lives are queued, not run, until the message loop turns: the window closes with a whole
// queue of them waiting. (A call racing the destructor itself would be the caller's fault, as with
// any object, so the calling thread ends before the window closes.)
TEST_F (ShownEditorFixture, StateMenuDismissedFromAnotherThreadWhileTheWindowCloses)
{
    auto menu = openStateMenu (*editor);

    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread caller (
        [&, target = editor]
        {
            while (!stop.load())
            {
                target->dismissStateContextMenu();
                ++calls;
                std::this_thread::sleep_for (std::chrono::microseconds (100));
            }
        });
    while (calls.load() < 20)
        std::this_thread::yield();
    stop = true;
    caller.join();

    host.reset();
    window.reset();
    editor = nullptr;
    pump (400);
    EXPECT_EQ (menu, nullptr);
}
// The settings button's sign tells whether the settings panel is open, whatever opened or closed
// it: a click on it, I, G (which swaps in the developer panel), a click away from the info panel,
// a dialog over everything, or several of these within one fade.
TEST_F (ShownEditorFixture, SettingsSignAlwaysMatchesTheSettingsPanel)
{
    using wrapper_test::clickOn;
    const auto press = [this] (int command)
    { return [this, command] { editor->handleCommandMessage (command); }; };
    const auto clickPlus = [this] { clickOn (*host, editor->settingsButton); };

    struct Step
    {
        const char* what;
        std::function<void()> action;
        bool settingsOpen;
    };
    const Step steps[] = {
        {"click +", clickPlus, true},
        {"click -", clickPlus, false},
        {"I", press (toggleSettingsPanelCommandId), true},
        {"I again", press (toggleSettingsPanelCommandId), false},
        {"click + to open", clickPlus, true},
        {"G swaps in the developer panel", press (toggleDeveloperPanelCommandId), false},
        {"the next click on + opens settings", clickPlus, true},
        {"G again", press (toggleDeveloperPanelCommandId), false},
        {"I swaps settings back in", press (toggleSettingsPanelCommandId), true},
        {"info panel opened over it", [this] { clickOn (*host, editor->infoPanelHitbox); }, true},
        {"a click away closes only the info panel",
         [this] {
             wrapper_test::clickAt (*host, {440, 480});
         },
         true},
        {"a dialog opens over everything",
         [this] {
             ZixDialog::Factory::showConfirm (editor, "Delete Preset", "Delete it?", "DELETE", "CANCEL",
                                              nullptr);
         },
         true},
        {"the dialog closes", [this] { escapeTopDialog(); }, true},
        {"G with the settings panel open", press (toggleDeveloperPanelCommandId), false},
        {"G closes the developer panel", press (toggleDeveloperPanelCommandId), false},
        {"click + twice within one fade, then once more",
         [&]
         {
             clickPlus();
             pump (30);
             clickPlus();
             pump (30);
             clickPlus();
         },
         true},
        {"I twice within one fade",
         [&]
         {
             press (toggleSettingsPanelCommandId)();
             press (toggleSettingsPanelCommandId)();
         },
         true},
    };

    const auto expectSignMatches = [this] (bool open)
    {
        EXPECT_EQ (editor->settingsPanel.isVisible(), open);
        EXPECT_EQ (editor->settingsButton.getToggleState(), open);
        EXPECT_EQ (editor->settingsButton.getButtonText(), open ? "-" : "+");
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.action();
        expectSignMatches (step.settingsOpen);
        // Once every fade has ended the panel is still where the sign says.
        pump (400);
        ASSERT_TRUE (pumpUntil ([this] { return !animating (*editor, editor->settingsPanel); }));
        expectSignMatches (step.settingsOpen);
    }
}
} // namespace
