// Typing into the LV2 editor's window in a real LV2 host: jalv (GTK 3 and Qt 5) under a window
// manager that, as on a user's desktop, takes the system's focus on every click into the host's
// window. The preset name goes in with real key events after a real click on the save dialog's
// field, and Return saves it.
#include "host/JalvHostSession.h"

namespace
{
using namespace jalv_test;

// Where the parts the test clicks lie, at the editor's natural size.
constexpr Rect presetList{172, 55, 487, 287};
constexpr Rect nameDialog{128, 152, 639, 223};
const std::pair<int, int> presetDisplay{414, 32};
const std::pair<int, int> saveRow{229, 297}; // the list's "Save Preset" once scrolled to its end
const std::pair<int, int> nameField{449, 284};

using JalvTypingTest = JalvHostTest;

TEST_P (JalvTypingTest, ANameTypedIntoTheSaveDialogAfterAClickOnItsFieldIsSaved)
{
    const std::string host = GetParam();
    const auto state = openHost();
    ASSERT_EQ (state.editorPercent(), 100) << describe (state);
    const auto click = [&] (std::pair<int, int> at)
    {
        const auto [x, y] = onScreen (state, at.first, at.second);
        session->clickAt (x, y);
    };

    // The preset display opens the list; its last row, below the presets, opens the dialog.
    const auto listArea = onScreen (state, presetList);
    auto before = grabWhenStill (listArea, 2000);
    bool opened = false;

    // A host busy with its own start-up may drop a click; one that never opens fails.
    for (int attempt = 0; attempt < 3 && !opened; ++attempt)
    {
        click (presetDisplay);
        opened = waitForChangeToSettle (listArea, before, 2500);
    }

    ASSERT_TRUE (opened) << "the preset list did not open";
    before = session->grab (listArea);
    const auto [listX, listY] =
        onScreen (state, presetList.x + presetList.w / 2, presetList.y + presetList.h / 2);
    session->scrollDownAt (listX, listY, 40);
    ASSERT_TRUE (waitForChangeToSettle (listArea, before, 5000)) << "the list did not scroll";

    const auto dialogArea = onScreen (state, nameDialog);
    before = session->grab (dialogArea);
    click (saveRow);
    ASSERT_TRUE (waitForChangeToSettle (dialogArea, before, 5000)) << "the save dialog did not open";
    session->snapshot ("jalv-" + host + "-typing-0-dialog.png", state);

    const std::string name = "typed in " + host.substr (host.find ('.') + 1);
    click (nameField);
    session->pressKey (XK_a, XK_Control_L);
    session->typeText (name);
    waitForChangeToSettle (dialogArea, before, 2000);
    session->snapshot ("jalv-" + host + "-typing-1-typed.png", state);
    session->pressKey (XK_Return);

    const auto saved = session->userPresetFile (name);
    EXPECT_TRUE (waitFor ([&] { return fs::exists (saved); }, 5000))
        << saved << " was not saved: the field did not take the keys typed into it";
    session->snapshot ("jalv-" + host + "-typing-2-saved.png", state);
}

INSTANTIATE_TEST_SUITE_P (Hosts, JalvTypingTest, ::testing::Values ("jalv.gtk3", "jalv.qt5"), hostTestName);
} // namespace
