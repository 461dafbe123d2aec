// The real Standalone window (JUCE's StandaloneFilterWindow with its player, notice strip and
// title bar) around the real processor and editor, on the test display.
#include "WrapperTestSupport.h"
#include "common/ScreenshotWriter.h"
#include "engine/ZorvathAudioProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

// The Standalone's player makes its processor through the plug-in entry point, which the product
// library leaves to the program that links it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZorvathAudioProcessor();
}

using namespace wrapper_test;

namespace
{
const juce::String productName = "Zorvath";

class StandaloneWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settingsFile (productName).deleteFile();
        window = std::make_unique<juce::StandaloneFilterWindow> (productName, juce::Colours::black, nullptr,
                                                                 false);
        window->setVisible (true);

        wrapper = dynamic_cast<zixZavezuv::Editor*> (window->getAudioProcessor()->getActiveEditor());
        ASSERT_NE (wrapper, nullptr);
        ASSERT_TRUE (
            pumpUntil ([this] { return surface().isShowing() && surface().getCurrentPercent() == 100; }));
    }

    void TearDown() override
    {
        window.reset();
        // The player marks the whole process as a Standalone; later tests in this process are not.
        juce::PluginHostType::jucePlugInClientCurrentWrapperType =
            juce::AudioProcessor::wrapperType_Undefined;
        settingsFile (productName).deleteFile();
        pump (20);
    }

    zixZavezuv::Surface& surface() const { return wrapper->getSurface(); }

    static juce::Rectangle<int> userArea()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    // Asks for a size as a pick from the size menu does, and waits until it holds.
    void chooseSize (int percent)
    {
        surface().setScale (percent, false);
        ASSERT_TRUE (pumpUntil (
            [&] { return surface().getPendingPercent() == 0 && surface().getCurrentPercent() == percent; }));
    }

    // The window stands with its bottom-right corner just inside the display's.
    void placeNearBottomRight()
    {
        const auto area = userArea();
        window->setTopLeftPosition (area.getRight() - window->getWidth() - 24,
                                    area.getBottom() - window->getHeight() - 24);
        pump (20);
    }

    // The display at half size with the window where it stands, for a person to look at.
    void writeDisplayPicture (const juce::String& name) const
    {
        constexpr float scale = 0.5f;
        const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        juce::Image picture (juce::Image::RGB, juce::roundToInt ((float)display.getWidth() * scale),
                             juce::roundToInt ((float)display.getHeight() * scale), true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xFF5A6470));
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setColour (juce::Colour (0xFF7A8898));
        g.fillRect (userArea());
        g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds()), window->getX(),
                       window->getY());
        writeScreenshot (picture, name);
    }

    std::unique_ptr<juce::StandaloneFilterWindow> window;
    zixZavezuv::Editor* wrapper = nullptr;
};

TEST_F (StandaloneWindowTest, GrowingNearTheDisplaysCornerMovesTheWholeWindowOntoTheDisplay)
{
    const auto area = userArea();

    for (const auto percent : {150, 200})
    {
        SCOPED_TRACE (percent);
        chooseSize (100);
        placeNearBottomRight();
        ASSERT_TRUE (area.contains (window->getBounds()));

        chooseSize (percent);
        const auto size = surface().getSizeForPercent (percent);
        EXPECT_EQ (wrapper->getWidth(), size.x);
        EXPECT_EQ (wrapper->getHeight(), size.y);
        // The window holds the editor and more (title bar, notice strip).
        EXPECT_GT (window->getHeight(), size.y);

        EXPECT_TRUE (area.contains (window->getBounds())) << window->getBounds().toString();
        // Moved just as far as needed: it still stands in the corner it grew towards.
        EXPECT_EQ (window->getRight(), area.getRight());
        EXPECT_EQ (window->getBottom(), area.getBottom());
        // The corner button and the right-hand column are on the display.
        EXPECT_TRUE (area.contains (surface().getResizeButton().getScreenBounds()));
        EXPECT_TRUE (area.contains (wrapper->getScreenBounds()));

        writeDisplayPicture ("standalone-grown-to-" + juce::String (percent) + ".png");
    }
}

TEST_F (StandaloneWindowTest, ShrinkingLeavesTheWindowWhereItStands)
{
    const auto area = userArea();
    chooseSize (200);
    ASSERT_TRUE (area.contains (window->getBounds()));

    // Where the user left it, fully on the display and partly off it alike.
    for (const auto place : {juce::Point<int> (area.getX() + 40, area.getY() + 30),
                             juce::Point<int> (area.getRight() - window->getWidth() / 3, area.getY() + 60)})
    {
        SCOPED_TRACE (place.toString());
        chooseSize (200);
        window->setTopLeftPosition (place);
        pump (20);

        chooseSize (100);
        EXPECT_EQ (wrapper->getWidth(), naturalWidth);
        EXPECT_EQ (window->getPosition(), place);
    }

    writeDisplayPicture ("standalone-shrunk-to-100.png");
}

// A plug-in's window belongs to the host, which alone places it.
TEST (PluginWindowPlacement, GrowingNearTheDisplaysCornerLeavesTheHostsWindowWhereItStands)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    DummyProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    zixZavezuv::Editor editor (processor, std::make_unique<ContentEditor> (processor), productName,
                               makeMontserratMediumFont (18.0f));
    FakeHost host (editor, FakeHost::Mode::follows);
    auto& surface = editor.getSurface();
    ASSERT_TRUE (pumpUntil ([&] { return surface.getCurrentPercent() == 100; }));

    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    const juce::Point<int> place (area.getRight() - naturalWidth - 24, area.getBottom() - naturalHeight - 24);
    host.setTopLeftPosition (place);
    surface.setScale (200, false);
    ASSERT_TRUE (pumpUntil ([&] { return surface.getCurrentPercent() == 200; }));

    EXPECT_EQ (host.getWidth(), 2 * naturalWidth);
    EXPECT_EQ (host.getPosition(), place);
    settingsFile (productName).deleteFile();
}
} // namespace
