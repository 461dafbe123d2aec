// Kept apart from JUCE's headers: Xlib's Font and Time would clash with JUCE's names.
#include <X11/Xlib.h>

#include <initializer_list>

namespace
{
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
    }

    Display* display = nullptr;
};

WindowManagerAtoms windowManagerAtoms;
} // namespace
