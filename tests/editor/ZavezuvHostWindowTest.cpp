#include "WrapperTestSupport.h"
#include "XWindowTestSupport.h"

#include "editor/HostWindow.h"

using namespace wrapper_test;
using Surface = zixZavezuv::Surface;

namespace
{
const juce::String productName = "Zorvath";

// The window a host really shows, as an LV2 host gives it: JUCE's own parent window follows
// every request, this one does whatever the host decides.
struct HostWindowState
{
    juce::Point<int> shown{naturalWidth, naturalHeight};
    bool followsDeclaredSize = false;
    std::optional<juce::Point<int>> jumpsTo; // shown from the next declared size on, whatever it is
    std::vector<juce::Point<int>> declared;
    int reads = 0;
};

class FakeHostWindow : public zixZavezuv::HostWindow
{
public:
    explicit FakeHostWindow (HostWindowState& stateToUse) : state (stateToUse) {}

    std::optional<juce::Point<int>> readShownSize() override
    {
        ++state.reads;
        return state.shown;
    }

    void declareSize (juce::Point<int> size) override
    {
        state.declared.push_back (size);

        if (state.jumpsTo.has_value())
            state.shown = *state.jumpsTo;
        else if (state.followsDeclaredSize)
            state.shown = size;
    }

private:
    HostWindowState& state;
};

class ZavezuvHostWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settingsFile (productName).deleteFile();
        auto newContent = std::make_unique<ContentEditor> (processor);
        editor = std::make_unique<zixZavezuv::Editor> (processor, std::move (newContent), productName,
                                                       makeMontserratMediumFont (18.0f));
        fakeNowMs = juce::Time::getMillisecondCounterHiRes() + 1.0;
        surface().setClock ([this] { return fakeNowMs; });
        surface().setHostWindowFactory ([this] (juce::ComponentPeer&)
                                        { return std::make_unique<FakeHostWindow> (hostWindow); });
        host = std::make_unique<FakeHost> (*editor, FakeHost::Mode::follows);
        pump (20);
    }

    void TearDown() override
    {
        host.reset();
        editor.reset();
        settingsFile (productName).deleteFile();
    }

    Surface& surface() { return editor->getSurface(); }
    juce::Point<int> editorSize() const { return {editor->getWidth(), editor->getHeight()}; }
    void advance (double ms) { fakeNowMs += ms; }

    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            surface().timerCallback();
    }

    // Picks a size from the menu: asked for with the wish to store it.
    void pick (int percent) { surface().setScale (percent, true); }

    // Runs the checks past the time a refused size is given up, then lets the result settle.
    void runPastGiveUp()
    {
        tick();
        advance (1600);
        tick (6);
    }

    DummyProcessor processor;
    std::unique_ptr<zixZavezuv::Editor> editor;
    std::unique_ptr<FakeHost> host;
    HostWindowState hostWindow;
    double fakeNowMs = 0.0;
};
} // namespace

// The host keeps its window at 100 % while JUCE's own parent grows with the editor: the size
// picked is neither taken nor stored, the editor returns to the size the host shows, and that
// size is stored.
TEST_F (ZavezuvHostWindowTest, SizeTheHostWindowDoesNotShowIsNeitherConfirmedNorStored)
{
    tick (3);
    ASSERT_EQ (surface().getCurrentPercent(), 100);

    pick (150);
    EXPECT_EQ (editorSize(), juce::Point<int> (1344, 792)) << "asked for";
    tick (3);
    EXPECT_EQ (surface().getPendingPercent(), 150) << "JUCE's own window followed, the host's did not";
    EXPECT_EQ (storedPercentText (productName), "<none>");

    runPastGiveUp();
    EXPECT_EQ (surface().getPendingPercent(), 0);
    EXPECT_EQ (surface().getCurrentPercent(), 100);
    EXPECT_EQ (editorSize(), juce::Point<int> (naturalWidth, naturalHeight));
    EXPECT_EQ (storedPercentText (productName), "100") << "what the host's window shows";
}

TEST_F (ZavezuvHostWindowTest, SizeTheHostWindowShowsIsConfirmedAndStored)
{
    hostWindow.followsDeclaredSize = true;
    tick (3);

    pick (150);
    tick (2);
    EXPECT_EQ (surface().getCurrentPercent(), 150);
    EXPECT_EQ (storedPercentText (productName), "150");
}

// Whatever the host's window keeps, the editor ends at the largest size it holds whole: not cut
// off by a window that stayed smaller, not floating in one that stayed larger.
TEST_F (ZavezuvHostWindowTest, RefusedSizeGivesTheLargestSizeTheHostWindowHoldsWhole)
{
    struct Case
    {
        juce::Point<int> hostKeeps;
        int picked;
        int expected;
    };

    for (const auto& c :
         {Case{{1792, 1056}, 75, 200}, Case{{1792, 1056}, 100, 200}, Case{{1500, 900}, 75, 150},
          Case{{1344, 792}, 200, 150}, Case{{1000, 600}, 200, 100}, Case{{600, 300}, 150, 75}})
    {
        SCOPED_TRACE (juce::String (c.hostKeeps.toString()) + " picked " + juce::String (c.picked));
        hostWindow.shown = c.hostKeeps;
        pick (c.picked);
        runPastGiveUp();

        EXPECT_EQ (surface().getPendingPercent(), 0);
        EXPECT_EQ (editorSize(), surface().getSizeForPercent (c.expected));
        EXPECT_EQ (storedPercentText (productName), juce::String (c.expected)) << "what the window shows";
    }
}

// Hosts lay their window out from the size hints: they must name every size asked for, in both
// directions, not just the largest one ever seen.
TEST_F (ZavezuvHostWindowTest, SizeHintsNameEverySizeAskedForInBothDirections)
{
    hostWindow.followsDeclaredSize = true;
    tick (3);
    hostWindow.declared.clear();

    for (auto percent : {150, 200, 75, 100})
    {
        pick (percent);
        tick (2);
        ASSERT_FALSE (hostWindow.declared.empty());
        EXPECT_EQ (hostWindow.declared.back(), surface().getSizeForPercent (percent));
        EXPECT_EQ (surface().getCurrentPercent(), percent);
    }

    EXPECT_EQ (storedPercentText (productName), "100");
}

// A host that resizes its window (a user dragging it larger) gets the largest size it holds,
// without that size being stored.
TEST_F (ZavezuvHostWindowTest, HostWindowResizedByTheHostIsAnsweredWithTheLargestSizeItHolds)
{
    tick (3);
    ASSERT_EQ (surface().getCurrentPercent(), 100);
    ASSERT_TRUE (surface().isHostSizeSettled());

    hostWindow.shown = {1400, 850};
    hostWindow.followsDeclaredSize = true;
    host->setTopLeftPosition (host->getPosition() + juce::Point<int> (1, 0)); // the host's window changed
    EXPECT_FALSE (surface().isHostSizeSettled());
    tick (4);

    EXPECT_EQ (surface().getCurrentPercent(), 150);
    EXPECT_EQ (editorSize(), juce::Point<int> (1344, 792));
    EXPECT_EQ (storedPercentText (productName), "<none>");
}

// Once the host shows the size, the checks ask the window system nothing (each look at whether
// the window is showing is a round trip) until something can change the size.
TEST_F (ZavezuvHostWindowTest, ConfirmedSizeAsksTheWindowSystemNothingUntilSomethingChanges)
{
    hostWindow.followsDeclaredSize = true;
    tick (3);
    ASSERT_EQ (surface().getCurrentPercent(), 100);
    ASSERT_TRUE (surface().isHostSizeSettled());

    const auto readsBefore = hostWindow.reads;
    const auto serialBefore = x_test::nextRequestSerial();
    ASSERT_NE (serialBefore, 0u);
    tick (10);
    EXPECT_EQ (x_test::nextRequestSerial(), serialBefore);
    EXPECT_EQ (hostWindow.reads, readsBefore);

    // A size request ends the quiet: the new size is checked, confirmed, then quiet again.
    pick (150);
    EXPECT_FALSE (surface().isHostSizeSettled());
    tick (3);
    EXPECT_GT (hostWindow.reads, readsBefore);
    EXPECT_EQ (surface().getCurrentPercent(), 150);
    EXPECT_TRUE (surface().isHostSizeSettled());

    // So do the window being moved and a new window (peer).
    host->setTopLeftPosition (host->getPosition() + juce::Point<int> (0, 1));
    EXPECT_FALSE (surface().isHostSizeSettled());
    tick();
    EXPECT_TRUE (surface().isHostSizeSettled());

    // JUCE tells nobody when a window's peer goes; the next check notices.
    host->removeFromDesktop();
    tick();
    EXPECT_FALSE (surface().isHostSizeSettled());

    int windowsMade = 0;
    surface().setHostWindowFactory (
        [&] (juce::ComponentPeer&)
        {
            ++windowsMade;
            return std::make_unique<FakeHostWindow> (hostWindow);
        });
    host->addToDesktop (0);
    tick (3);
    EXPECT_EQ (windowsMade, 1) << "the new window's host window is looked up";
    EXPECT_TRUE (surface().isHostSizeSettled());
}

// Still within 1500 ms a refused size is only waited for; the give-up comes on the first check
// after it, however quiet the checks were before.
TEST_F (ZavezuvHostWindowTest, RefusedSizeIsGivenUpAfter1500ms)
{
    tick (3);
    pick (200);
    tick();
    advance (1400);
    tick();
    EXPECT_EQ (surface().getPendingPercent(), 200);

    advance (200);
    tick();
    EXPECT_EQ (surface().getPendingPercent(), 0);
    EXPECT_EQ (editorSize(), juce::Point<int> (naturalWidth, naturalHeight));
}

// A tile of a tiling window manager keeps the host's window smaller than the smallest size, and
// the host lays the editor out to the tile every time. The smallest size is asked for once; then
// the interface stays at 75 %, shown from the tile's top-left corner, and the checks go quiet.
TEST_F (ZavezuvHostWindowTest, HostWindowSmallerThanTheSmallestSizeIsAskedOnceThenLeftAlone)
{
    host.reset();
    hostWindow.shown = {500, 300};
    host = std::make_unique<FakeHost> (*editor, FakeHost::Mode::laysOutToOwnSize);
    SizeRecorder recorder;
    editor->addComponentListener (&recorder);
    host->setSize (500, 300);
    pump (20);

    const auto smallest = surface().getSizeForPercent (75);

    for (int i = 0; i < 15; ++i)
    {
        tick();
        advance (200);
    }

    EXPECT_EQ (recorder.count (smallest), 1) << "asked for more than once";
    EXPECT_EQ (editorSize(), juce::Point<int> (500, 300)) << "the host's layout stands";
    EXPECT_EQ (surface().getCurrentPercent(), 75);
    EXPECT_EQ (surface().getPendingPercent(), 0);
    EXPECT_TRUE (surface().isHostSizeSettled());

    auto* content = editor->getWrappedEditor();
    EXPECT_EQ (surface().getLocalArea (content, content->getLocalBounds()),
               juce::Rectangle<int> (0, 0, smallest.x, smallest.y))
        << "shown at 75 % from the top-left corner";

    // Quiet: no request, no look at the host's window, no X request at all.
    const auto readsBefore = hostWindow.reads;
    const auto serialBefore = x_test::nextRequestSerial();

    for (int i = 0; i < 25; ++i)
    {
        tick();
        advance (200);
    }

    EXPECT_EQ (recorder.count (smallest), 1);
    EXPECT_EQ (hostWindow.reads, readsBefore);
    EXPECT_EQ (x_test::nextRequestSerial(), serialBefore);

    // The tile grows: the host's window changed, so it is answered again.
    hostWindow.shown = {1000, 600};
    host->setSize (1000, 600);
    EXPECT_FALSE (surface().isHostSizeSettled());
    runPastGiveUp();
    EXPECT_EQ (recorder.count (surface().getSizeForPercent (100)), 2)
        << "asked, then asked once after giving up";
    EXPECT_EQ (surface().getCurrentPercent(), 100);
    EXPECT_TRUE (surface().isHostSizeSettled());
    editor->removeComponentListener (&recorder);
}

// A loaded host grows its window straight to 200 % when 150 % is picked: the editor follows it,
// and 200, what the window shows, is stored.
TEST_F (ZavezuvHostWindowTest, PickedSizeTheHostJumpsPastStoresTheSizeTheWindowShows)
{
    hostWindow.followsDeclaredSize = true;
    tick (3);
    ASSERT_EQ (surface().getCurrentPercent(), 100);

    hostWindow.jumpsTo = juce::Point<int> (1792, 1056);
    pick (150);
    runPastGiveUp();

    EXPECT_EQ (surface().getPendingPercent(), 0);
    EXPECT_EQ (surface().getCurrentPercent(), 200);
    EXPECT_EQ (editorSize(), juce::Point<int> (1792, 1056));
    EXPECT_EQ (surface().getSavedPercent(), 200);
    EXPECT_EQ (storedPercentText (productName), "200");
}
