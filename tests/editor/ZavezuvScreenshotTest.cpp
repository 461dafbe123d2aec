#include "WrapperTestSupport.h"
#include "common/ScreenshotWriter.h"

using namespace wrapper_test;
using Surface = zixZavezuv::Surface;

namespace
{
} // namespace

// Renders the window with the size menu open and the pointer over a middle row, for a person
// to look at, and checks the pixels a broken menu would get wrong.
TEST (ZavezuvScreenshot, SizeMenuOpen)
{
    DummyProcessor processor;
    auto newContent = std::make_unique<ContentEditor> (processor);
    auto* content = newContent.get();
    zixZavezuv::Editor editor (processor, std::move (newContent), "Zorvath",
                               makeMontserratMediumFont (18.0f));
    FakeHost host (editor, FakeHost::Mode::follows);
    auto& surface = editor.getSurface();

    for (int i = 0; i < 3; ++i)
        surface.timerCallback();

    clickOn (host, surface.getResizeButton());
    ASSERT_NE (surface.getMenu(), nullptr);
    auto& hovered = *surface.getMenu()->rows[2];

    // Hover the 150 % row with a move through the window, then let the fades run out. The move
    // is made again while the row is not under the pointer: on a busy shared display the window's
    // own enter event, with the display's real pointer, can arrive after it.
    auto* peer = host.getPeer();
    const auto hoverRow = [&]
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                host.getLocalPoint (&hovered, hovered.getLocalBounds().getCentre()).toFloat(),
                                {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis() + 5000);
    };
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            if (!hovered.isMouseOver())
                hoverRow();
            return surface.getMenuState() == Surface::menuOpen && hovered.getHover() == 1.0f;
        }));

    const auto image = host.createComponentSnapshot (host.getLocalBounds());
    writeScreenshot (image, "size-menu.png");

    ASSERT_EQ (image.getWidth(), naturalWidth);
    ASSERT_EQ (image.getHeight(), naturalHeight);

    // The menu card at (776, 384, 80, 136): its own grey between rows' text, the hover fill on
    // the 150 % row (y 452 to 484) with square corners, the accent bar of the current 100 % row.
    const auto pixel = [&] (int x, int y) { return image.getPixelAt (x, y).withAlpha (1.0f); };
    EXPECT_EQ (pixel (776 + 40, 384 + 2), juce::Colour (0xFF383838));
    EXPECT_NE (pixel (776 + 79, 384), juce::Colour (0xFF383838)) << "card corners are rounded";
    EXPECT_EQ (pixel (776 + 76, 384 + 68 + 16), juce::Colour (0xFF4C4C4C));
    EXPECT_EQ (pixel (776 + 0, 384 + 68 + 1), juce::Colour (0xFF4C4C4C)) << "middle row fill is square";
    EXPECT_EQ (pixel (776 + 10, 384 + 36 + 16), juce::Colour (0xFFD366AC));
    EXPECT_NE (pixel (776 + 10, 384 + 68 + 16), juce::Colour (0xFFD366AC));
    // Outside the menu the interface shows through unchanged.
    EXPECT_EQ (pixel (700, 300),
               content->createComponentSnapshot ({700, 300, 1, 1}).getPixelAt (0, 0).withAlpha (1.0f));
}

// The same menu at 200 %: everything scales with the interface, text stays sharp.
TEST (ZavezuvScreenshot, SizeMenuOpenAt200)
{
    DummyProcessor processor;
    zixZavezuv::Editor editor (processor, std::make_unique<ContentEditor> (processor), "Zorvath",
                               makeMontserratMediumFont (18.0f));
    FakeHost host (editor, FakeHost::Mode::follows);
    auto& surface = editor.getSurface();
    surface.setScale (200, false);

    for (int i = 0; i < 3; ++i)
        surface.timerCallback();

    ASSERT_EQ (surface.getCurrentPercent(), 200);
    clickOn (host, surface.getResizeButton());
    ASSERT_TRUE (pumpUntil ([&] { return surface.getMenuState() == Surface::menuOpen; }));

    const auto image = host.createComponentSnapshot (host.getLocalBounds());
    writeScreenshot (image, "size-menu-200.png");

    ASSERT_EQ (image.getWidth(), 1792);
    ASSERT_EQ (image.getHeight(), 1056);
    // The card at (776, 384, 80, 136) doubled, and the accent bar of the current 200 % row.
    EXPECT_EQ (image.getPixelAt (2 * (776 + 40), 2 * (384 + 2)).withAlpha (1.0f), juce::Colour (0xFF383838));
    EXPECT_EQ (image.getPixelAt (2 * (776 + 11), 2 * (384 + 100 + 16)).withAlpha (1.0f),
               juce::Colour (0xFFD366AC));
}
