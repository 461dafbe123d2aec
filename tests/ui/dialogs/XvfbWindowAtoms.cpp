// Apart from JUCE's headers: Xlib's Font and Time clash with JUCE's names.
#include <X11/Xlib.h>

#include <initializer_list>

namespace
{
// JUCE only looks these atoms up and uses them; a bare Xvfb without a window manager has none,
// and the BadAtom error would end the test program (JUCE's forgiving X error handler belongs to
// applications only). Made here before JUCE starts, on a connection kept open so that Xvfb
// keeps them, they let the tests put windows on the desktop.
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
