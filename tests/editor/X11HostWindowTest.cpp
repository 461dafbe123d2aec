#include "WrapperTestSupport.h"
#include "XWindowTestSupport.h"

#include "editor/X11HostWindow.h"

using namespace wrapper_test;

namespace
{
const juce::String productName = "Zorvath";

// What JUCE's LV2 wrapper does with the editor: a component of its own in a window inside the
// host's window, following every size the editor asks for.
class EmbeddingWrapper : public juce::Component, private juce::ComponentListener
{
public:
    EmbeddingWrapper (juce::Component& contentToHold, unsigned long hostParent) : held (contentToHold)
    {
        setSize (held.getWidth(), held.getHeight());
        addAndMakeVisible (held);
        held.addComponentListener (this);
        setOpaque (true);
        addToDesktop (0, reinterpret_cast<void*> ((juce::pointer_sized_uint)hostParent));
        setVisible (true);
    }

    ~EmbeddingWrapper() override
    {
        held.removeComponentListener (this);
        removeChildComponent (&held);
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    unsigned long windowId() const
    {
        return (unsigned long)reinterpret_cast<juce::pointer_sized_uint> (getWindowHandle());
    }

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            setSize (held.getWidth(), held.getHeight());
    }

    juce::Component& held;
};

// The host's top level with its bar, and inside it the window it gives the plug-in.
class X11HostWindowTest : public ::testing::Test
{
protected:
    static constexpr int barHeight = 30;

    void SetUp() override
    {
        settingsFile (productName).deleteFile();
        topLevel = x_test::createWindow (x_test::rootWindow(), 0, 0, naturalWidth, naturalHeight + barHeight);
        hostParent = x_test::createWindow (topLevel, 0, barHeight, naturalWidth, naturalHeight);
    }

    void TearDown() override
    {
        wrapper.reset();
        editor.reset();
        plain.reset();
        if (topLevel != 0)
            x_test::destroyWindow (topLevel);
        settingsFile (productName).deleteFile();
    }

    std::unique_ptr<zixZavezuv::HostWindow> embedPlainComponent()
    {
        plain = std::make_unique<juce::Component>();
        plain->setSize (naturalWidth, naturalHeight);
        wrapper = std::make_unique<EmbeddingWrapper> (*plain, hostParent);
        pump (20);
        return zixZavezuv::makeX11HostWindow (*wrapper->getPeer());
    }

    unsigned long topLevel = 0, hostParent = 0;
    std::unique_ptr<juce::Component> plain;
    std::unique_ptr<zixZavezuv::Editor> editor;
    std::unique_ptr<EmbeddingWrapper> wrapper;
};
} // namespace

TEST_F (X11HostWindowTest, ShownSizeIsTheHostsWindowClippedByTheWindowsAroundIt)
{
    auto hostWindow = embedPlainComponent();
    ASSERT_NE (hostWindow, nullptr);

    struct Case
    {
        const char* what;
        juce::Point<int> topLevel, given, shown;
    };
    const Case cases[] = {
        {"as opened", {896, 528 + barHeight}, {896, 528}, {896, 528}},
        {"the host grew the window it gave, not its top level", {896, 528 + barHeight}, {1344, 792}, {896, 528}},
        {"both grew", {1344, 792 + barHeight}, {1344, 792}, {1344, 792}},
        // The window it gave follows the editor, the top level keeps its size: the editor floats
        // in a wider window, and that window is what the user sees.
        {"the window given shrank, the top level did not", {1344, 792 + barHeight}, {672, 396}, {1344, 792 + barHeight}},
        {"a margin at the right", {1400, 792 + barHeight}, {1344, 792}, {1400, 792 + barHeight}},
        {"a pixel off", {1345, 792 + barHeight}, {1344, 792}, {1344, 792}},
    };
    for (const auto& c : cases)
    {
        x_test::resizeWindow (topLevel, c.topLevel.x, c.topLevel.y);
        x_test::resizeWindow (hostParent, c.given.x, c.given.y);
        EXPECT_EQ (hostWindow->readShownSize(), std::optional<juce::Point<int>> (c.shown)) << c.what;
    }
}

// A window manager's frame is wider than the top level it holds; it is no window of the host's.
TEST_F (X11HostWindowTest, AWindowManagersFrameDoesNotCountAsAWiderWindow)
{
    const auto frame = x_test::createWindow (x_test::rootWindow(), 0, 0, naturalWidth + 2, naturalHeight + barHeight + 21);
    x_test::destroyWindow (topLevel);
    topLevel = x_test::createWindow (frame, 1, 20, naturalWidth, naturalHeight + barHeight);
    x_test::markAsClientTopLevel (topLevel);
    hostParent = x_test::createWindow (topLevel, 0, barHeight, naturalWidth, naturalHeight);

    auto hostWindow = embedPlainComponent();
    ASSERT_NE (hostWindow, nullptr);
    EXPECT_EQ (hostWindow->readShownSize(), std::optional<juce::Point<int>> ({naturalWidth, naturalHeight}));

    x_test::resizeWindow (hostParent, 672, 396);
    EXPECT_EQ (hostWindow->readShownSize(),
               std::optional<juce::Point<int>> ({naturalWidth, naturalHeight + barHeight}));

    wrapper.reset();
    plain.reset();
    x_test::destroyWindow (frame);
    topLevel = 0;
}

// No minimum: suil's GTK 2 wrapper would hold the host's window at the first one for good.
TEST_F (X11HostWindowTest, DeclaredSizeIsTheMostAndNaturalSizeOfTheEditorsWindow)
{
    auto hostWindow = embedPlainComponent();
    ASSERT_NE (hostWindow, nullptr);

    for (const auto size :
         {juce::Point<int> (1344, 792), juce::Point<int> (672, 396), juce::Point<int> (1792, 1056)})
    {
        // JUCE rewrites the hints whenever it resizes its window; ours come after.
        plain->setSize (size.x, size.y);
        hostWindow->declareSize (size);

        const auto hints = x_test::readSizeHints (wrapper->windowId());
        EXPECT_TRUE (!hints.hasMin && hints.hasMax && hints.hasBase);
        EXPECT_EQ (juce::Point<int> (hints.maxWidth, hints.maxHeight), size);
        EXPECT_EQ (juce::Point<int> (hints.baseWidth, hints.baseHeight), size);
    }
}

// The host's windows tell when they change, so that a confirmed size needs no looking.
TEST_F (X11HostWindowTest, MovingOrResizingTheHostsWindowsIsReported)
{
    auto hostWindow = embedPlainComponent();
    ASSERT_NE (hostWindow, nullptr);
    int changes = 0;
    hostWindow->setChangeCallback ([&] { ++changes; });
    pump (50);
    changes = 0;

    x_test::moveWindow (topLevel, 40, 30);
    EXPECT_TRUE (pumpUntil ([&] { return changes > 0; }, 5000)) << "moving the top level";

    changes = 0;
    x_test::resizeWindow (hostParent, 1344, 792);
    EXPECT_TRUE (pumpUntil ([&] { return changes > 0; }, 5000)) << "resizing the host's window";

    // Nothing happening, nothing reported.
    pump (100);
    changes = 0;
    pump (200);
    EXPECT_EQ (changes, 0);
}

TEST_F (X11HostWindowTest, WindowOnTheDesktopItselfHasNoHostWindow)
{
    juce::Component onDesktop;
    onDesktop.setSize (200, 100);
    onDesktop.addToDesktop (0);
    ASSERT_NE (onDesktop.getPeer(), nullptr);

    auto hostWindow = zixZavezuv::makeX11HostWindow (*onDesktop.getPeer());
    ASSERT_NE (hostWindow, nullptr);
    EXPECT_FALSE (hostWindow->readShownSize().has_value());
    onDesktop.removeFromDesktop();
}

// The whole road under LV2: JUCE's own window follows the editor, the host's window does not;
// the refused size is given up, never stored, and the hints name each size asked for.
TEST_F (X11HostWindowTest, Lv2EditorJudgesItsSizeFromTheHostsWindow)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    DummyProcessor lv2Processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    editor =
        std::make_unique<zixZavezuv::Editor> (lv2Processor, std::make_unique<ContentEditor> (lv2Processor),
                                              productName, makeMontserratMediumFont (18.0f));
    auto& surface = editor->getSurface();
    double nowMs = juce::Time::getMillisecondCounterHiRes() + 1.0;
    surface.setClock ([&] { return nowMs; });
    wrapper = std::make_unique<EmbeddingWrapper> (*editor, hostParent);
    pump (20);

    for (int i = 0; i < 3; ++i)
        surface.timerCallback();
    ASSERT_EQ (surface.getCurrentPercent(), 100);

    surface.setScale (150, true);
    EXPECT_EQ (wrapper->getWidth(), 1344) << "JUCE's own window follows";
    const auto hints = x_test::readSizeHints (wrapper->windowId());
    EXPECT_EQ (juce::Point<int> (hints.maxWidth, hints.maxHeight), juce::Point<int> (1344, 792));
    EXPECT_EQ (juce::Point<int> (hints.baseWidth, hints.baseHeight), juce::Point<int> (1344, 792));

    for (int i = 0; i < 3; ++i)
        surface.timerCallback();
    EXPECT_EQ (surface.getPendingPercent(), 150) << "the host's window still shows 100 %";

    nowMs += 1600;
    for (int i = 0; i < 3; ++i)
        surface.timerCallback();

    EXPECT_EQ (surface.getPendingPercent(), 0);
    EXPECT_EQ (surface.getCurrentPercent(), 100);
    EXPECT_EQ (editor->getWidth(), naturalWidth);
    EXPECT_EQ (storedPercentText (productName), "100") << "what the host's window shows, not the size picked";

    // A host that does follow: its window takes the size, and the size is stored.
    surface.setScale (150, true);
    x_test::resizeWindow (topLevel, 1344, 792 + barHeight);
    x_test::resizeWindow (hostParent, 1344, 792);
    for (int i = 0; i < 3; ++i)
        surface.timerCallback();

    EXPECT_EQ (surface.getCurrentPercent(), 150);
    EXPECT_EQ (storedPercentText (productName), "150");

    // Quiet once confirmed, until the host's window moves (it may now be on another display).
    surface.timerCallback();
    ASSERT_TRUE (surface.isHostSizeSettled());
    x_test::moveWindow (topLevel, 100, 50);
    EXPECT_TRUE (pumpUntil ([&] { return !surface.isHostSizeSettled(); }, 5000));
}
