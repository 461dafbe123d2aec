// Kept apart from JUCE's headers: Xlib's Font and Time would clash with JUCE's names.
#include <X11/Xlib.h>

#include <initializer_list>

namespace
{
int (*defaultErrorHandler) (Display*, XErrorEvent*) = nullptr;

// Test programs running side by side share one display. JUCE asks which window has the focus
// and then walks that window's parents; when the focused window belonged to another program
// that has just closed it, the walk gets BadWindow, which Xlib's default handler answers by
// ending this program. A window that is gone is simply not a parent of ours.
int ignoreVanishedWindows (Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return defaultErrorHandler != nullptr ? defaultErrorHandler (display, error) : 0;
}

// JUCE looks these atoms up only if they already exist and then uses them; on a bare Xvfb
// without a window manager nobody has made them, and the BadAtom error ends the test program
// (JUCE's forgiving X error handler is installed only for an application). Making them here,
// before JUCE starts, and keeping this connection open so that Xvfb keeps them, lets tests put
// real windows on the desktop.
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return;

        for (auto* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_STATE",
                           "WM_CHANGE_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"})
            XInternAtom (display, name, False);

        XFlush (display);
        defaultErrorHandler = XSetErrorHandler (ignoreVanishedWindows);
    }

    Display* display = nullptr;
};

WindowManagerAtoms windowManagerAtoms;
} // namespace
