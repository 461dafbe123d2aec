// JUCE declares its X11 helpers only for files that ask for Xlib.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "XWindowTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace x_test
{
namespace
{
::Display* display()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

// When there is no display this returns 0, so two readings taken with no display compare equal.
unsigned long nextRequestSerial()
{
    auto* d = display();
    return d != nullptr ? NextRequest (d) : 0;
}

unsigned long rootWindow()
{
    auto* d = display();
    return d != nullptr ? DefaultRootWindow (d) : 0;
}

// XSync waits until the server has handled the create and map requests, so the window exists on
// the server before any test uses its id. The border width and the border and background pixels
// are all 0.
unsigned long createWindow (unsigned long parent, int x, int y, int width, int height)
{
    auto* d = display();
    const auto window = XCreateSimpleWindow (d, parent, x, y, (unsigned)width, (unsigned)height, 0, 0, 0);
    XMapWindow (d, window);
    XSync (d, False);
    return window;
}

void resizeWindow (unsigned long window, int width, int height)
{
    XResizeWindow (display(), window, (unsigned)width, (unsigned)height);
    XSync (display(), False);
}

void moveWindow (unsigned long window, int x, int y)
{
    XMoveWindow (display(), window, x, y);
    XSync (display(), False);
}

void destroyWindow (unsigned long window)
{
    XDestroyWindow (display(), window);
    XSync (display(), False);
}

void markAsClientTopLevel (unsigned long window)
{
    auto* d = display();
    // With False as its last argument, XInternAtom creates the atom if the server does not have it
    // yet.
    const auto wmState = XInternAtom (d, "WM_STATE", False);
    // ICCCM's WM_STATE holds two values, the state and an icon window; 0 here means no icon
    // window.
    const long state[2] = {NormalState, 0};
    XChangeProperty (d, window, wmState, wmState, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (state), 2);
    XSync (d, False);
}

SizeHints readSizeHints (unsigned long window)
{
    SizeHints result;
    XSizeHints hints{};
    long supplied = 0;

    // A zero return means the window has no readable WM_NORMAL_HINTS; the result then keeps its
    // defaults, with every flag false and every size 0.
    if (XGetWMNormalHints (display(), window, &hints, &supplied) == 0)
        return result;

    result.hasMin = (hints.flags & PMinSize) != 0;
    result.hasMax = (hints.flags & PMaxSize) != 0;
    result.hasBase = (hints.flags & PBaseSize) != 0;
    // The sizes are copied whatever the flags say, so a size counts only when its matching has
    // flag is true.
    result.minWidth = hints.min_width;
    result.minHeight = hints.min_height;
    result.maxWidth = hints.max_width;
    result.maxHeight = hints.max_height;
    result.baseWidth = hints.base_width;
    result.baseHeight = hints.base_height;
    return result;
}
} // namespace x_test
