// The wrapper's tooltip window. Tooltips appear by themselves only while the process is in the
// foreground, which it never is under the test display, so these tests check what the window
// is, where it lives and when it goes, and place a tip by hand to look at it.
#include "WrapperTestSupport.h"
#include "common/ScreenshotWriter.h"
#include "engine/ZorvathAudioProcessor.h"

using namespace wrapper_test;

namespace
{
const juce::String productName = "Zorvath";

std::vector<juce::TooltipWindow*> tooltipWindowsIn (juce::Component& parent)
{
    std::vector<juce::TooltipWindow*> found;
    for (auto* child : parent.getChildren())
        if (auto* tooltipWindow = dynamic_cast<juce::TooltipWindow*> (child))
            found.push_back (tooltipWindow);
    return found;
}

// The wrapper's one tooltip window, or null.
juce::TooltipWindow* ownTooltipWindow (juce::Component& surface)
{
    const auto found = tooltipWindowsIn (surface);
    return found.size() == 1 ? found.front() : nullptr;
}

int tooltipWindowsOnTheDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    int count = 0;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (dynamic_cast<juce::TooltipWindow*> (desktop.getComponent (i)) != nullptr)
            ++count;
    return count;
}

// Moves the pointer through the window's peer, as the windowing system would.
void movePointer (juce::Component& top, juce::Point<int> positionInTop)
{
    auto* peer = top.getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, positionInTop.toFloat(), {},
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
}

void pointAt (juce::Component& top, juce::Component& target)
{
    movePointer (top, top.getLocalPoint (&target, target.getLocalBounds().getCentre()));
}

// Outside every window of the test.
void pointElsewhere (juce::Component& top)
{
    movePointer (top, {-400, -400});
}

// One instance of the plug-in with its window open.
struct Instance
{
    DummyProcessor processor;
    zixZavezuv::Editor editor{processor, std::make_unique<ContentEditor> (processor), productName,
                              makeMontserratMediumFont (18.0f)};
    FakeHost host{editor, FakeHost::Mode::follows};

    zixZavezuv::Surface& surface() { return editor.getSurface(); }
};

class SurfaceTooltipTest : public ::testing::Test
{
protected:
    void TearDown() override { settingsFile (productName).deleteFile(); }
};

TEST_F (SurfaceTooltipTest, WrapperOwnsOneTooltipWindowForTheCornerButtonsTip)
{
    Instance instance;
    auto& surface = instance.surface();

    EXPECT_EQ (surface.getResizeButton().getTooltip(), "Interface size");

    pointAt (instance.host, surface.getResizeButton());
    const auto owned = tooltipWindowsIn (surface);
    ASSERT_EQ (owned.size(), 1u);
    EXPECT_FALSE (owned.front()->isVisible()) << "nothing to show before the pointer rests";
    EXPECT_FALSE (owned.front()->isOnDesktop());
    EXPECT_EQ (tooltipWindowsOnTheDesktop(), 0) << "a desktop tooltip window would show every window's tips";
    // It lies above the interface and the corner button, so a tip is never hidden under them.
    EXPECT_EQ (surface.getIndexOfChildComponent (owned.front()), surface.getNumChildComponents() - 1);
}

TEST_F (SurfaceTooltipTest, EachInstanceAnswersOnlyForItsOwnWindow)
{
    Instance first, second;
    second.host.setTopLeftPosition (first.host.getRight() + 8, first.host.getY());
    pump (20);

    // JUCE's tooltip window with a parent looks only at components under the pointer in its
    // parent's window.
    ASSERT_NE (first.host.getPeer(), second.host.getPeer());
    pointAt (second.host, second.surface().getResizeButton());
    auto* secondTips = ownTooltipWindow (second.surface());
    ASSERT_NE (secondTips, nullptr);
    EXPECT_EQ (secondTips->getPeer(), second.host.getPeer());

    pointAt (first.host, first.surface().getResizeButton());
    auto* firstTips = ownTooltipWindow (first.surface());
    ASSERT_NE (firstTips, nullptr);
    EXPECT_EQ (firstTips->getPeer(), first.host.getPeer());
    EXPECT_EQ (ownTooltipWindow (second.surface()), nullptr) << "the pointer left the second window";

    // A tip placed over the first window's corner button stays inside the first window, as a
    // child of it, and leaves the second one alone.
    auto& button = first.surface().getResizeButton();
    firstTips->displayTip (button.getScreenBounds().getCentre(), button.getTooltip());
    EXPECT_TRUE (firstTips->isVisible());
    EXPECT_FALSE (firstTips->isOnDesktop());
    EXPECT_TRUE (first.surface().getLocalBounds().contains (firstTips->getBounds()));
    EXPECT_EQ (tooltipWindowsOnTheDesktop(), 0);

    writeScreenshot (first.host.createComponentSnapshot (first.host.getLocalBounds()),
                     "interface-size-tooltip.png");
    firstTips->hideTip();
}

// The tip over the real window's corner button, whole, beside the button rather than over it.
TEST_F (SurfaceTooltipTest, TipBesideTheRealWindowsCornerButton)
{
    auto processor = std::make_unique<ZorvathAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> window (processor->createEditor());
    auto* wrapper = dynamic_cast<zixZavezuv::Editor*> (window.get());
    ASSERT_NE (wrapper, nullptr);
    {
        FakeHost host (*window, FakeHost::Mode::follows);
        auto& surface = wrapper->getSurface();
        pointAt (host, surface.getResizeButton());
        auto* tips = ownTooltipWindow (surface);
        ASSERT_NE (tips, nullptr);
        auto& button = surface.getResizeButton();

        tips->displayTip (button.getScreenBounds().getCentre(), button.getTooltip());
        ASSERT_TRUE (tips->isVisible());
        EXPECT_TRUE (surface.getLocalBounds().contains (tips->getBounds()));
        EXPECT_FALSE (tips->getBounds().intersects (surface.getLocalArea (&button, button.getLocalBounds())));

        const auto corner = host.getLocalBounds().removeFromBottom (120).removeFromRight (320);
        writeScreenshot (host.createComponentSnapshot (corner, true, 2.0f),
                         "interface-size-tooltip-real.png");
        tips->hideTip();
    }
    window.reset();
    pump (20);
    processor.reset();
}

TEST_F (SurfaceTooltipTest, TooltipWindowGoesWithTheWrapper)
{
    juce::Component::SafePointer<juce::TooltipWindow> tips;
    {
        Instance instance;
        pointAt (instance.host, instance.surface().getResizeButton());
        tips = ownTooltipWindow (instance.surface());
        ASSERT_NE (tips, nullptr);
        auto& button = instance.surface().getResizeButton();
        tips->displayTip (button.getScreenBounds().getCentre(), button.getTooltip());
        ASSERT_TRUE (tips->isVisible());
    }

    EXPECT_EQ (tips.getComponent(), nullptr);
    EXPECT_EQ (tooltipWindowsOnTheDesktop(), 0);
    // Its timer and its global mouse listener went with it: a pointer move (global listeners hear
    // every move over any window) and the timers reach nothing that is gone (the sanitizer build
    // would catch it). The move goes through a window of the test's own: warping the real pointer
    // of the shared test display would land on the windows of tests running beside this one.
    juce::Component elsewhere;
    elsewhere.setBounds (1500, 900, 100, 100);
    elsewhere.addToDesktop (0);
    elsewhere.setVisible (true);
    movePointer (elsewhere, {50, 50});
    pump (300);
    elsewhere.removeFromDesktop();
}
// An open window with the pointer elsewhere keeps no tooltip machinery: no tooltip timer, and no
// global mouse listener keeping JUCE's pointer polling (a trip to the window system every 100 ms)
// alive. It comes with the pointer, from any part of the window, and stays while the pointer
// moves between parts.
TEST_F (SurfaceTooltipTest, TooltipWindowExistsOnlyWhileThePointerIsOverTheWindow)
{
    Instance instance;
    auto& surface = instance.surface();
    pointElsewhere (instance.host);
    EXPECT_EQ (surface.getTooltipWindow(), nullptr);
    EXPECT_TRUE (tooltipWindowsIn (surface).empty());

    auto* content = dynamic_cast<ContentEditor*> (instance.editor.getWrappedEditor());
    ASSERT_NE (content, nullptr);
    pointAt (instance.host, content->controls[2]);
    juce::Component::SafePointer<juce::TooltipWindow> tips (surface.getTooltipWindow());
    ASSERT_NE (tips, nullptr);

    pointAt (instance.host, surface.getResizeButton());
    pointAt (instance.host, content->controls[0]);
    EXPECT_EQ (tips.getComponent(), surface.getTooltipWindow()) << "kept while the pointer stays inside";

    pointElsewhere (instance.host);
    EXPECT_EQ (tips.getComponent(), nullptr);
    EXPECT_TRUE (tooltipWindowsIn (surface).empty());

    // Its timer and global mouse listener went with it: the timers reach nothing that is gone
    // (the sanitizer build would catch it).
    pump (300);
}
} // namespace
