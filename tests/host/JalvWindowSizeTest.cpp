// The LV2 editor's interface size in a real LV2 host: jalv (GTK 3 and Qt 5), the size menu clicked
// as a user would; and under a tiling window manager that holds the host's window smaller than the
// editor.
#include "host/JalvHostSession.h"

namespace
{
using namespace jalv_test;

class JalvWindowSizeTest : public JalvHostTest
{
protected:
    // Clicks the size button, waits for the menu to fade in, then clicks the row of the size.
    void pickFromMenu (const WindowState& state, int percent)
    {
        // The menu lies left of the button: 80 x 136 with its bottom 8 pixels above the editor's.
        const auto menuArea = onScreen (state, Rect{776, 384, 80, 136});
        const auto closed = grabWhenStill (menuArea, 2000);

        const auto button = onScreen (state, 874, 508);
        bool opened = false;

        // A host busy with its own start-up may drop a click; one that never opens fails.
        for (int attempt = 0; attempt < 3 && !opened; ++attempt)
        {
            session->clickAt (button.first, button.second);
            opened = waitForChangeToSettle (menuArea, closed, 2500);
        }

        ASSERT_TRUE (opened) << "the size menu did not open";

        const auto index =
            (int)(std::find (menuPercents.begin(), menuPercents.end(), percent) - menuPercents.begin());
        const auto row = onScreen (state, 816, 404 + 32 * index);
        session->clickAt (row.first, row.second);
    }
};

TEST_P (JalvWindowSizeTest, FollowsEachSizeOrReturnsToOneTheHostHoldsWhole)
{
    const std::string host = GetParam();
    auto state = openHost();
    ASSERT_NE (state.editorPercent(), 0) << describe (state);

    // The host's own bars (menu bar) above the editor, measured as the window opens.
    const auto barsHeight = state.editor.y;
    ASSERT_GT (barsHeight, 0) << describe (state);
    ASSERT_LT (barsHeight, 80) << describe (state);
    ASSERT_TRUE (state.holdsEditorExactly (barsHeight)) << describe (state);
    session->snapshot ("jalv-" + host + "-0-open.png", state);

    std::set<int> shownPercents{state.editorPercent()};
    int step = 0;

    for (const auto picked : {150, 200, 75, 100, 200, 100})
    {
        SCOPED_TRACE (host + " picking " + std::to_string (picked) + "%");
        const auto storedBefore = session->storedPercent();
        ASSERT_NO_FATAL_FAILURE (pickFromMenu (state, picked));
        const auto clicked = Clock::now();

        // Watches long enough to see a refused size given up (1500 ms after the request, seen
        // by the next 200 ms check, applied at the host's next idle call).
        WindowState last = session->readState();
        int lastChangeMs = 0;
        std::ostringstream transitions;
        waitFor (
            [&]
            {
                auto now = session->readState();
                // Where the window manager puts the window is not part of its size.
                now.topLevel.x = last.topLevel.x;
                now.topLevel.y = last.topLevel.y;

                if (!(now == last))
                {
                    last = now;
                    lastChangeMs = elapsedMs (clicked);
                    transitions << "\n  " << lastChangeMs << " ms: " << describe (now);
                }

                const auto confirmed = session->storedPercent() == picked && now.editorPercent() == picked &&
                                       now.holdsEditorExactly (barsHeight);
                return confirmed && elapsedMs (clicked) - lastChangeMs > 400;
            },
            4000, 20);

        state = session->readState();
        const auto shown = state.editorPercent();
        session->snapshot ("jalv-" + host + "-" + std::to_string (++step) + "-picked-" +
                               std::to_string (picked) + ".png",
                           state);

        ASSERT_NE (shown, 0) << describe (state);
        EXPECT_TRUE (state.holdsEditorExactly (barsHeight)) << describe (state);

        if (shown == picked)
        {
            EXPECT_EQ (session->storedPercent(), picked) << "a size the host shows is stored";

            // Measured and printed for the record (typically well under 500 ms); the bound only
            // tells a followed size from one given up, so that a busy machine cannot fail it.
            EXPECT_LT (lastChangeMs, 1500)
                << "the size change took " << lastChangeMs << " ms:" << transitions.str();
        }
        else
        {
            EXPECT_LE (lastChangeMs, 1500 + 200 + 800)
                << "the refused size was given up after " << lastChangeMs << " ms";
            EXPECT_NE (session->storedPercent(), picked) << "a refused size is never stored";
            // What is stored is the size the window settled on, so the next window opens as
            // this one ended.
            EXPECT_EQ (session->storedPercent(), shown)
                << "stored before the pick: " << storedBefore.value_or (0);
        }

        std::cout << "[ size   ] " << host << " picked " << picked << "%: shows " << shown << "% ("
                  << describe (state) << "), settled after " << lastChangeMs << " ms, stored "
                  << session->storedPercent().value_or (0) << "\n";

        shownPercents.insert (shown);
        session->moveTopLevelToCorner();
        waitFor ([&] { return session->readState().topLevel.y < 60; }, 5000, 20);
        state = session->readState();
    }

    // Size hints that contradict each other (a least size above the natural one) leave GTK with a
    // window it cannot shrink; suil says so on the terminal.
    EXPECT_EQ (session->hostLog (host).find ("natural size must be >= min size"), std::string::npos)
        << session->hostLog (host);

    // Reopening: the window opens at the stored size, and that is a size this host showed.
    session->stopHost();
    state = openHost();
    const auto stored = session->storedPercent().value_or (100);
    session->snapshot ("jalv-" + host + "-" + std::to_string (++step) + "-reopened.png", state);
    EXPECT_EQ (state.editorPercent(), stored) << describe (state);
    EXPECT_TRUE (shownPercents.count (stored) == 1) << stored << "% was never shown by " << host;
    EXPECT_TRUE (state.holdsEditorExactly (barsHeight)) << describe (state);
    std::cout << "[ size   ] " << host << " reopened at " << state.editorPercent() << "% (stored " << stored
              << ")\n";
}

// A tiling window manager holds the host's window below the editor's smallest size. The editor
// may ask once for a size the host cannot give; then it shows its smallest size from the
// window's top-left corner and leaves the window alone.
class JalvTiledWindowTest : public JalvWindowSizeTest
{
protected:
    std::vector<std::string> windowManagerCommand() const override { return tileCommand(); }
};

TEST_P (JalvTiledWindowTest, SettlesAtTheSmallestSizeInAWindowHeldSmaller)
{
    const std::string host = GetParam();
    session->startHost (host);
    WindowState state;
    ASSERT_TRUE (waitFor (
        [&]
        {
            state = session->readState();
            return state.found;
        },
        30000, 50))
        << host << " did not show the editor";

    // Whatever the editor asks for while it starts has long been answered after this.
    std::this_thread::sleep_for (std::chrono::seconds (3));
    const auto changes = session->watchEditorSize (5000);
    state = session->readState();
    session->snapshot ("jalv-" + host.substr (host.find ('.') + 1) + "-tile-500x300.png", state);
    std::cout << "[ tile   ] " << host << ": " << describe (state) << ", " << changes.count
              << " size changes in 5 s:" << changes.sizes << "\n";

    EXPECT_FALSE (changes.windowLost) << "the editor's window went away";
    EXPECT_LE (changes.count, 1) << "the editor's window kept changing size:" << changes.sizes;
    EXPECT_EQ (state.topLevel, tile) << "the window manager held the window: " << describe (state);

    // The editor's window starts at the top-left corner of the host's area below its menu bar and
    // covers what is on view of that area; how far it reaches beyond is the host's choice.
    const auto smallest = sizeForPercent (75);
    EXPECT_EQ (state.editor.x, 0) << describe (state);
    EXPECT_GT (state.editor.y, 0) << describe (state);
    EXPECT_LT (state.editor.y, 80) << describe (state);
    EXPECT_GE (state.editor.w, tile.w) << describe (state);
    EXPECT_GE (state.editor.h, tile.h - state.editor.y) << describe (state);
    EXPECT_LE (state.editor.w, smallest.first) << describe (state);
    EXPECT_LE (state.editor.h, smallest.second) << describe (state);

    const auto isPainted = [&] (const Rect& area)
    {
        const auto pixels = session->grab (area);
        return std::count (pixels.begin(), pixels.end(), 0u) < (long)pixels.size() / 2;
    };
    const Rect onView{tile.x, tile.y + state.editor.y, tile.w, tile.h - state.editor.y};
    const auto seenInTile = session->grab (onView);
    EXPECT_TRUE (isPainted (onView)) << "the editor is blank";

    // What the tile showed is the smallest size from its top-left corner, not the interface
    // squeezed into the tile: grown to hold that size whole, the tile shows the same there. The
    // band the small tile hid must be painted too, or the old picture would still be on view.
    const Rect whole{tile.x, tile.y, smallest.first, state.editor.y + smallest.second};
    const Rect uncovered{tile.x, onView.y + onView.h, smallest.first, smallest.second - onView.h};
    session->setTile (whole);
    WindowState grown;
    EXPECT_TRUE (waitFor (
        [&]
        {
            grown = session->readState();
            return grown.topLevel == whole && grown.holdsEditorExactly (state.editor.y) &&
                   isPainted (uncovered);
        },
        5000, 50))
        << "the grown tile did not show the smallest size whole: " << describe (grown);

    auto seenWhole = session->grab (onView);
    waitFor (
        [&]
        {
            auto now = session->grab (onView);
            const auto settled = now == seenWhole;
            seenWhole = std::move (now);
            return settled;
        },
        3000, 200);
    session->snapshot ("jalv-" + host.substr (host.find ('.') + 1) + "-tile-grown.png", grown);

    long same = 0;

    for (size_t i = 0; i < seenInTile.size() && i < seenWhole.size(); ++i)
        same += seenInTile[i] == seenWhole[i] ? 1 : 0;

    EXPECT_GT (same, (long)seenInTile.size() * 9 / 10)
        << "the tile showed another scale than the smallest size: " << same << " of " << seenInTile.size()
        << " pixels alike";
    std::cout << "[ tile   ] " << host << " grown: " << describe (grown) << ", " << same << " of "
              << seenInTile.size() << " pixels alike\n";
}

INSTANTIATE_TEST_SUITE_P (Hosts, JalvWindowSizeTest, ::testing::Values ("jalv.gtk3", "jalv.qt5"),
                          hostTestName);
INSTANTIATE_TEST_SUITE_P (Hosts, JalvTiledWindowTest, ::testing::Values ("jalv.gtk3", "jalv.qt5"),
                          hostTestName);
} // namespace
