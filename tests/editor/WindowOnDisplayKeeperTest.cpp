/*
 * Checks the pure placement rule for a window that has grown, then the keeper that applies it to a
 * real desktop window. placeGrownWindow is fed displays, the bounds before and after growing, and
 * the frame, and must return a new position only. The keeper tests put a component into a window
 * that sizes itself to its content. They grow that content and check that the window is moved back
 * into the primary display's user area. They also check that either the window or the keeper can
 * be destroyed first.
 */
#include "editor/WindowOnDisplayKeeper.h"
#include "WrapperTestSupport.h"
#include "editor/WindowOnDisplayKeeperDetail.h"

using namespace wrapper_test;
using zixZavezuv::WindowOnDisplayKeeper;

namespace
{
// Only the total and user areas are filled in, which are the two fields these cases set.
juce::Displays::Display makeDisplay (juce::Rectangle<int> total, juce::Rectangle<int> user)
{
    juce::Displays::Display display;
    display.totalArea = total;
    display.userArea = user;
    return display;
}

const juce::Rectangle<int> screen{0, 0, 1920, 1200};
// A panel along the top and a dock along the bottom take their share of the screen.
const juce::Rectangle<int> screenWithPanels{0, 32, 1920, 1120};
const juce::Rectangle<int> rightScreen{1920, 0, 1920, 1200};

// frame is the border around the window's own bounds, and it must fit on the display as well.
struct PlacementCase
{
    const char* what;
    juce::Array<juce::Displays::Display> displays;
    juce::Rectangle<int> before, after;
    juce::BorderSize<int> frame;
    juce::Point<int> expectedPosition;
};

TEST (GrownWindowPlacement, MovesTheWholeWindowIntoTheUserAreaOfTheDisplayItStoodOn)
{
    // With a 1920 x 1200 user area, a window grown to 1792 x 1116 lands at 1920 - 1792 = 128 and
    // 1200 - 1116 = 84. A 4 px right and bottom frame lowers both values by 4, to 124 and 80.
    const PlacementCase cases[] = {
        {"fits where it stands",
         {makeDisplay (screen, screen)},
         {100, 80, 896, 558},
         {100, 80, 1344, 822},
         {},
         {100, 80}},
        {"runs off right and bottom",
         {makeDisplay (screen, screen)},
         {1000, 600, 896, 558},
         {1000, 600, 1792, 1116},
         {},
         {128, 84}},
        {"runs off the right only",
         {makeDisplay (screen, screen)},
         {1000, 20, 896, 558},
         {1000, 20, 1344, 822},
         {},
         {576, 20}},
        {"panel and dock",
         {makeDisplay (screen, screenWithPanels)},
         {900, 500, 896, 558},
         {900, 500, 1792, 1116},
         {},
         {128, 36}},
        {"window frame counts",
         {makeDisplay (screen, screen)},
         {1000, 600, 896, 558},
         {1000, 600, 1792, 1116},
         juce::BorderSize<int> (28, 4, 4, 4),
         {124, 80}},
        {"larger than the display keeps its top-left corner on it",
         {makeDisplay (screen, screenWithPanels)},
         {300, 200, 896, 558},
         {300, 200, 1792, 1200},
         {},
         {128, 32}},
        {"off the left edge comes back",
         {makeDisplay (screen, screen)},
         {-100, 100, 896, 558},
         {-100, 100, 1344, 822},
         {},
         {0, 100}},
        // It grows across the boundary and now covers more of the right display, but it belongs
        // to the left one, where it stood.
        {"stays on the display it stood on",
         {makeDisplay (screen, screen), makeDisplay (rightScreen, rightScreen)},
         {1100, 40, 896, 558},
         {1100, 40, 1792, 1116},
         {},
         {128, 40}},
        {"on the right display",
         {makeDisplay (screen, screen), makeDisplay (rightScreen, rightScreen)},
         {3000, 600, 896, 558},
         {3000, 600, 1792, 1116},
         {},
         {2048, 84}},
        {"no display known", {}, {1000, 600, 896, 558}, {1000, 600, 1792, 1116}, {}, {1000, 600}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The display is chosen from the bounds before growing. In "stays on the display it stood
        // on" the grown window covers more of the right screen, yet it is placed at x 128 on the
        // left one.
        const auto placed = zixZavezuv::detail::placeGrownWindow (c.before, c.after, c.frame, c.displays);
        EXPECT_EQ (placed.getPosition(), c.expectedPosition);
        EXPECT_EQ (placed.getWidth(), c.after.getWidth()) << "moved, never resized";
        EXPECT_EQ (placed.getHeight(), c.after.getHeight());
    }
}

// A desktop window of the program's own that sizes itself to its content, as the Standalone's does.
struct OwnWindow : juce::DocumentWindow
{
    // The second argument of setContentNonOwned makes the window take its content's size, so
    // growContentTo grows the whole window.
    OwnWindow() : juce::DocumentWindow ("Own", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        content.setSize (400, 300);
        setContentNonOwned (&content, true);
        setVisible (true);
    }

    // The window is detached from content here because the member content is destroyed before the
    // DocumentWindow base.
    ~OwnWindow() override { clearContentComponent(); }

    void growContentTo (int width, int height) { content.setSize (width, height); }

    juce::Component content;
};

// The user area is used because the keeper has to clear panels and docks, not only the screen
// edges.
juce::Rectangle<int> primaryUserArea()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
}

TEST (WindowOnDisplayKeeper, FollowsTheComponentIntoItsWindowAndKeepsTheWindowOnTheDisplayWhenItGrows)
{
    juce::Component inner;
    inner.setSize (10, 10);
    // The component is not inside any window yet, so there is nothing to keep and getWindow() is
    // null.
    WindowOnDisplayKeeper keeper (inner);
    EXPECT_EQ (keeper.getWindow(), nullptr);

    OwnWindow window;
    window.content.addAndMakeVisible (inner);
    EXPECT_EQ (keeper.getWindow(), &window);

    const auto area = primaryUserArea();
    // Standing 10 px from the bottom-right corner, any growth runs off the user area.
    window.setTopLeftPosition (area.getRight() - window.getWidth() - 10,
                               area.getBottom() - window.getHeight() - 10);
    window.growContentTo (1000, 700);
    EXPECT_TRUE (area.contains (window.getBounds())) << window.getBounds().toString();

    // Shrinking and moving by hand are the user's business.
    const juce::Point<int> offTheEdge (area.getRight() - 200, area.getY() + 50);
    window.setTopLeftPosition (offTheEdge);
    // Content going from 1000 x 700 to 900 x 600 is a shrink, so the window stays off the edge.
    window.growContentTo (900, 600);
    EXPECT_EQ (window.getPosition(), offTheEdge);

    // Once the component leaves, the keeper lets go of the window and stops listening to it.
    window.content.removeChildComponent (&inner);
    EXPECT_EQ (keeper.getWindow(), nullptr);
    window.growContentTo (1000, 700);
    EXPECT_EQ (window.getPosition(), offTheEdge) << "a window the component has left is not kept";
}

TEST (WindowOnDisplayKeeper, EitherMayGoFirst)
{
    const auto area = primaryUserArea();

    {
        auto window = std::make_unique<OwnWindow>();
        juce::Component inner;
        WindowOnDisplayKeeper keeper (inner);
        window->content.addAndMakeVisible (inner);
        // The window dies first, and the keeper must notice and drop its pointer to it.
        window.reset();
        EXPECT_EQ (keeper.getWindow(), nullptr);
    }

    OwnWindow window;
    {
        // Here the keeper and its component die first, while the window lives on.
        auto inner = std::make_unique<juce::Component>();
        WindowOnDisplayKeeper keeper (*inner);
        window.content.addAndMakeVisible (*inner);
        EXPECT_EQ (keeper.getWindow(), &window);
    }

    // The keeper is gone: growing the window reaches no listener of it any more.
    const juce::Point<int> nearCorner (area.getRight() - window.getWidth() - 10,
                                       area.getBottom() - window.getHeight() - 10);
    // Had the keeper's listener outlived it, this growth would have moved the window or reached a
    // destroyed object.
    window.setTopLeftPosition (nearCorner);
    window.growContentTo (1000, 700);
    EXPECT_EQ (window.getPosition(), nearCorner);
}
} // namespace
