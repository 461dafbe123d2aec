/*
 * Checks that an open window stops its periodic timers once nothing can change, and that each
 * thing that can change wakes them again. The editor tests use the plug-in's own editor fixtures:
 * the LED meter and the phase-delay box go quiet, and the box still follows a value set from
 * another thread. WrapperIdleTimersTest builds the size wrapper around a content editor under a
 * fake host. Its tests drive one event each (a host resize, a picked scale, a move to a smaller
 * display, an open menu), wait for the surface's timer to stop, then check the size and stored
 * scale. The last test checks that the host context reaches the inner editor without a timer.
 */
#include "EditorTestSupport.h"
#include "ShownEditorSupport.h"

#include <cmath>
#include <thread>

// An open window with nothing playing: the LED meter and the phase-delay box stop ticking, and
// still show what changes.
namespace
{
TEST_F (EditorFixture, IdleWindowStopsTheMeterAndThePhaseDelayTimers)
{
    EXPECT_TRUE (pumpUntil ([this] { return editor->levelMeter.isAsleep(); }));
    EXPECT_FALSE (editor->levelMeter.isTimerRunning());
    EXPECT_TRUE (pumpUntil ([this] { return !editor->phaseDelayControl.isTimerRunning(); }));
}

TEST_F (EditorFixture, PhaseDelayBoxFollowsAutomationWithoutTicking)
{
    ASSERT_TRUE (pumpUntil ([this] { return !editor->phaseDelayControl.isTimerRunning(); }));

    auto& delay = parameter (ParameterIds::msDelayForPhase);
    // The change is made on a second thread and joined before pumping, so the box must pick it up
    // from the message queue rather than by polling.
    std::thread ([&] { delay.setValueNotifyingHost (delay.convertTo0to1 (3.5f)); }).join();

    EXPECT_TRUE (
        pumpUntil ([this] { return std::abs (editor->phaseDelayControl.getShownMs() - 3.5f) < 0.006f; }));
    EXPECT_FALSE (editor->phaseDelayControl.isTimerRunning()) << "the settings panel is closed";
}

//==============================================================================
// The wrapper's size checks: they tick only while something can still change the size.

bool isTicking (juce::Component& component)
{
    // A component that is not a juce::Timer counts as not ticking.
    auto* timer = dynamic_cast<juce::Timer*> (&component);
    return timer != nullptr && timer->isTimerRunning();
}

// Moves the pointer outside every window of the test through the window's peer, so that no
// tooltip window is kept for it (the real pointer of the shared test display stays put).
void pointElsewhere (juce::Component& top)
{
    // A window without a peer is not on the display, so there is nothing to move the pointer away
    // from.
    if (auto* peer = top.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, {-400.0f, -400.0f}, {},
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
}

TEST_F (ShownEditorFixture, SettledWindowRunsNeitherSizeTimerNorATooltipWindow)
{
    auto& wrapper = dynamic_cast<zixZavezuv::Editor&> (*window);
    auto& surface = wrapper.getSurface();
    pointElsewhere (*host);

    ASSERT_TRUE (pumpUntil ([&] { return !surface.isTimerRunning(); })) << "the size never settled";
    EXPECT_TRUE (surface.isHostSizeSettled());
    EXPECT_FALSE (isTicking (wrapper));
    EXPECT_EQ (surface.getTooltipWindow(), nullptr);

    // Half a second of pumping with nothing changing: any timer running afterwards restarted by
    // itself.
    pump (500);
    EXPECT_FALSE (surface.isTimerRunning()) << "woke with nothing to do";
    EXPECT_FALSE (isTicking (wrapper));
    EXPECT_EQ (surface.getCurrentPercent(), 100);
}

// A display beside the test screen, as a second monitor, on which 150 % no longer fits.
class ScopedSmallDisplayBeside
{
public:
    // At 1280 wide (760 high once trimmed), the 150 % interface of 1344 by 792 does not fit, while
    // 100 % at 896 by 528 does.
    inline static const juce::Rectangle<int> area{1920, 0, 1280, 800};

    ScopedSmallDisplayBeside()
    {
        juce::Displays::Display display;
        display.totalArea = area;
        display.userArea = area.withTrimmedBottom (40);
        display.topLeftPhysical = area.getTopLeft();
        display.scale = 1.0;
        display.dpi = 96.0;
        displays().displays.add (display);
    }

    ~ScopedSmallDisplayBeside() { displays().displays.removeLast(); }

private:
    static juce::Displays& displays()
    {
        // The display list is edited in place for the test's lifetime. The destructor removes the
        // last entry, so no other display may be added while this object lives.
        return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    }
};

// Each event that can change the size wakes the checks; they carry it through and go quiet
// again.
class WrapperIdleTimersTest : public ::testing::Test
{
protected:
    // A stored scale left by another test would change the size the window opens at.
    void SetUp() override { wrapper_test::settingsFile (productName).deleteFile(); }

    void TearDown() override
    {
        // The host is built around the editor, so it goes first.
        host.reset();
        editor.reset();
        wrapper_test::settingsFile (productName).deleteFile();
    }

    void openWindow (wrapper_test::FakeHost::Mode mode)
    {
        editor = std::make_unique<zixZavezuv::Editor> (
            processor, std::make_unique<wrapper_test::ContentEditor> (processor), productName,
            makeMontserratMediumFont (18.0f));
        host = std::make_unique<wrapper_test::FakeHost> (*editor, mode);
        // Keeps a tooltip window from appearing and keeping the surface ticking.
        pointElsewhere (*host);
    }

    zixZavezuv::Surface& surface() { return editor->getSurface(); }
    juce::Point<int> editorSize() const { return {editor->getWidth(), editor->getHeight()}; }

    bool settlesQuietly()
    {
        // Settled means all three: the timer has stopped, the host agrees on the size, and no
        // scale change is still waiting.
        return wrapper_test::pumpUntil ([this] { return !surface().isTimerRunning(); }) &&
               surface().isHostSizeSettled() && surface().getPendingPercent() == 0;
    }

    const juce::String productName = "Zorvath";
    wrapper_test::DummyProcessor processor;
    std::unique_ptr<zixZavezuv::Editor> editor;
    std::unique_ptr<wrapper_test::FakeHost> host;
};

TEST_F (WrapperIdleTimersTest, HostResizeWakesTheChecksWhichFollowItAndStop)
{
    openWindow (wrapper_test::FakeHost::Mode::laysOutToOwnSize);
    ASSERT_TRUE (settlesQuietly());
    ASSERT_EQ (surface().getCurrentPercent(), 100);

    // 1344 by 792 is 1.5 times the 100 % size of 896 by 528, so the surface should follow it to
    // 150 %.
    host->setSize (1344, 792);
    // The timer must start during the resize call itself, before any pumping.
    EXPECT_TRUE (surface().isTimerRunning());

    EXPECT_TRUE (wrapper_test::pumpUntil ([this] { return surface().getCurrentPercent() == 150; }));
    EXPECT_TRUE (settlesQuietly());
    EXPECT_EQ (editorSize(), juce::Point<int> (1344, 792));
}

TEST_F (WrapperIdleTimersTest, PickedSizeIsConfirmedAndStoredThenTheChecksStop)
{
    openWindow (wrapper_test::FakeHost::Mode::follows);
    ASSERT_TRUE (settlesQuietly());

    surface().setScale (150, true);
    EXPECT_TRUE (surface().isTimerRunning());

    EXPECT_TRUE (wrapper_test::pumpUntil ([this] { return surface().getCurrentPercent() == 150; }));
    EXPECT_TRUE (settlesQuietly());
    EXPECT_EQ (editorSize(), juce::Point<int> (1344, 792));
    // Only this pick is stored; a scale forced by a smaller display leaves the stored text
    // unchanged.
    EXPECT_EQ (wrapper_test::storedPercentText (productName), "150");
}

TEST_F (WrapperIdleTimersTest, MoveToASmallerDisplayWakesTheChecksWhichShrinkTheInterfaceAndStop)
{
    ScopedSmallDisplayBeside smallDisplay;
    openWindow (wrapper_test::FakeHost::Mode::follows);
    surface().setScale (150, false);
    ASSERT_TRUE (settlesQuietly());
    ASSERT_EQ (surface().getCurrentPercent(), 150);

    // The 40-pixel offset puts the window's top-left inside the small display rather than on its
    // edge.
    host->setTopLeftPosition (ScopedSmallDisplayBeside::area.getPosition() + juce::Point<int> (40, 0));
    EXPECT_TRUE (surface().isTimerRunning());

    EXPECT_TRUE (wrapper_test::pumpUntil ([this] { return surface().getCurrentPercent() == 100; }));
    EXPECT_TRUE (settlesQuietly());
    EXPECT_EQ (editorSize(), juce::Point<int> (896, 528));
    EXPECT_EQ (wrapper_test::storedPercentText (productName), "<none>") << "a downscale is not a pick";
}

TEST_F (WrapperIdleTimersTest, MenuKeepsTheChecksRunningUntilItHasFadedOut)
{
    openWindow (wrapper_test::FakeHost::Mode::follows);
    ASSERT_TRUE (settlesQuietly());

    surface().showMenu();
    EXPECT_TRUE (wrapper_test::pumpUntil (
        [this] { return surface().getMenuState() == zixZavezuv::Surface::menuOpen; }));
    // Even with the menu fully open, the timer keeps running so it can notice the window hiding.
    wrapper_test::pump (300);
    EXPECT_TRUE (surface().isTimerRunning()) << "an open menu still watches for the window hiding";

    // Hiding the host window must close the menu and release its modal state, not just stop
    // drawing it.
    host->setVisible (false);
    EXPECT_TRUE (wrapper_test::pumpUntil ([this] { return surface().getMenuBox() == nullptr; }));
    EXPECT_EQ (surface().getMenuState(), zixZavezuv::Surface::menuClosed);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

//==============================================================================
// The host's context reaches the inner editor as the format wrapper hands it over: set on the
// editor the host sees just before that editor goes into the wrapper's window.
struct StandInHostContext : juce::AudioProcessorEditorHostContext
{
    // An empty menu is enough: the test only compares the context pointer.
    std::unique_ptr<juce::HostProvidedContextMenu>
    getContextMenuForParameter (const juce::AudioProcessorParameter*) const override
    {
        return {};
    }
};

TEST (WrapperHostContext, InnerEditorHasTheHostsContextOnceTheEditorIsInItsWindow)
{
    wrapper_test::DummyProcessor processor;
    zixZavezuv::Editor editor (processor, std::make_unique<wrapper_test::ContentEditor> (processor),
                               "Zorvath", makeMontserratMediumFont (18.0f));
    StandInHostContext context;
    juce::Component formatWrapper;

    // The context is set before the editor gets a parent, in the order a format wrapper hands it
    // over.
    editor.setHostContext (&context);
    formatWrapper.addAndMakeVisible (editor);
    ASSERT_NE (editor.getWrappedEditor(), nullptr);
    // The check runs without pumping, so the handover must happen while the editor is being added
    // to its parent.
    EXPECT_EQ (editor.getWrappedEditor()->getHostContext(), &context) << "without waiting for a timer";

    // Taken out of the window, the context goes with it.
    editor.setHostContext (nullptr);
    // Clearing the context and then removing the editor must leave the inner editor with no
    // context.
    formatWrapper.removeChildComponent (&editor);
    EXPECT_EQ (editor.getWrappedEditor()->getHostContext(), nullptr);
}
} // namespace
