/*
 * Follows the top-level window around a component and moves it back onto its display after it
 * grows. The component's listener catches hierarchy changes, so watchWindow can switch listening
 * to the new window. The window's listener reports resizes; growth in width or height of a desktop
 * window passes the earlier bounds to detail::placeGrownWindow. lastBounds holds the window's last
 * known bounds and is refreshed by every watchWindow call and every reported move or resize.
 */
#include "editor/WindowOnDisplayKeeper.h"

#include "editor/WindowOnDisplayKeeperDetail.h"

#include <utility>

namespace zixZavezuv
{
namespace
{
juce::BorderSize<int> frameAround (const juce::Component& window)
{
    // Without a peer or a reported frame, the frame counts as zero on all sides.
    if (auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;

    return {};
}
} // namespace

WindowOnDisplayKeeper::WindowOnDisplayKeeper (juce::Component& componentInWindow) : inside (componentInWindow)
{
    inside.addComponentListener (this);
    watchWindow (inside.getTopLevelComponent());
}

WindowOnDisplayKeeper::~WindowOnDisplayKeeper()
{
    watchWindow (nullptr);
    inside.removeComponentListener (this);
}

void WindowOnDisplayKeeper::watchWindow (juce::Component* newWindow)
{
    // A component that is itself the top level has no separate window to keep, so none is watched.
    if (newWindow == &inside)
        newWindow = nullptr;

    if (newWindow != window.getComponent())
    {
        if (auto* oldWindow = window.getComponent())
            oldWindow->removeComponentListener (this);

        window = newWindow;

        if (newWindow != nullptr)
            newWindow->addComponentListener (this);
    }

    // Bounds are recorded again even when the window is unchanged, so the next resize compares
    // against the present size.
    lastBounds = newWindow != nullptr ? newWindow->getBounds() : juce::Rectangle<int>();
}

void WindowOnDisplayKeeper::componentParentHierarchyChanged (juce::Component&)
{
    // Fires for the component and for the window alike: either may have moved to another window
    // or onto the desktop.
    watchWindow (inside.getTopLevelComponent());
}

void WindowOnDisplayKeeper::componentBeingDeleted (juce::Component& component)
{
    if (&component == window.getComponent())
        watchWindow (nullptr);
}

void WindowOnDisplayKeeper::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component != window.getComponent())
        return;

    // lastBounds takes the new bounds while boundsBefore keeps the old ones; for example, going
    // from 800 by 600 to 1000 by 600 grows the width and triggers a move.
    const auto boundsBefore = std::exchange (lastBounds, component.getBounds());

    if (wasResized && component.isOnDesktop() &&
        (lastBounds.getWidth() > boundsBefore.getWidth() ||
         lastBounds.getHeight() > boundsBefore.getHeight()))
        keepInsideDisplay (boundsBefore);
}

void WindowOnDisplayKeeper::keepInsideDisplay (juce::Rectangle<int> boundsBefore)
{
    // Only reached after componentMovedOrResized matched its component reference to the watched
    // window, so window is non-null here.
    auto& desktopWindow = *window;
    const auto bounds = desktopWindow.getBounds();
    const auto placed = detail::placeGrownWindow (boundsBefore, bounds, frameAround (desktopWindow),
                                                  juce::Desktop::getInstance().getDisplays().displays);

    // The move comes back here as a move alone, which only records the new place.
    if (placed != bounds)
        desktopWindow.setTopLeftPosition (placed.getPosition());
}
} // namespace zixZavezuv
