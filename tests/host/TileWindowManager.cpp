#include "host/TileWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace
{
bool refused = false;

// Windows vanish while their events are still on the way; a window manager shrugs that off.
// Only the first redirect, on which a second window manager would be refused, matters.
int noteXError (::Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess && error->request_code == 2 /* ChangeWindowAttributes */)
        refused = true;

    return 0;
}
} // namespace

TileWindowManager::TileWindowManager (::Display* displayToUse, int tileX, int tileY, int tileWidth,
                                      int tileHeight)
    : display (displayToUse), root (DefaultRootWindow (displayToUse)), x (tileX), y (tileY),
      width (tileWidth), height (tileHeight)
{
}

TileWindowManager::~TileWindowManager()
{
    if (checkWindow != 0)
        XDestroyWindow (display, checkWindow);
}

bool TileWindowManager::takeOver()
{
    XSetErrorHandler (noteXError);
    XSelectInput (display, root, SubstructureRedirectMask | SubstructureNotifyMask | PropertyChangeMask);
    XSync (display, False);

    if (refused)
        return false;

    announce();
    XSync (display, False);
    return true;
}

void TileWindowManager::run()
{
    for (;;)
    {
        XEvent event;
        XNextEvent (display, &event);
        handle (event);
        XFlush (display);
    }
}

void TileWindowManager::handle (XEvent& event)
{
    switch (event.type)
    {
        case MapRequest:
            manage (event.xmaprequest.window);
            break;

        case ConfigureRequest:
            if (tiled.count (event.xconfigurerequest.window) != 0)
                keepInTile (event.xconfigurerequest.window);
            else
                passOn (event.xconfigurerequest);
            break;

        case UnmapNotify:
            if (event.xunmap.event == root && tiled.count (event.xunmap.window) != 0)
            {
                setWmState (event.xunmap.window, WithdrawnState);
                forget (event.xunmap.window);
            }
            break;

        case DestroyNotify:
            forget (event.xdestroywindow.window);
            break;

        case PropertyNotify:
            if (event.xproperty.window == root && event.xproperty.atom == atom ("_TILE_WM_TILE"))
                readTile();
            break;

        default:
            break;
    }
}

// Dialogs and other windows that name an owner keep their own size; top levels go into the tile.
void TileWindowManager::manage (::Window window)
{
    ::Window owner = 0;
    const auto isTransient = XGetTransientForHint (display, window, &owner) != 0 && owner != 0;

    XSelectInput (display, window, StructureNotifyMask);
    setWmState (window, NormalState);

    if (!isTransient)
    {
        tiled.insert (window);
        XSetWindowBorderWidth (display, window, 0);
        XMoveResizeWindow (display, window, x, y, (unsigned)width, (unsigned)height);

        // No frame: nothing around the window.
        const long extents[4] = {0, 0, 0, 0};
        XChangeProperty (display, window, atom ("_NET_FRAME_EXTENTS"), XA_CARDINAL, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (extents), 4);
    }

    XMapWindow (display, window);
    XSetInputFocus (display, window, RevertToPointerRoot, CurrentTime);
}

// The tile moved: every tiled window follows it (and hears so from the server).
void TileWindowManager::readTile()
{
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;

    if (XGetWindowProperty (display, root, atom ("_TILE_WM_TILE"), 0, 4, False, XA_CARDINAL, &type, &format,
                            &count, &after, &data) == Success &&
        format == 32 && count == 4)
    {
        const auto* values = reinterpret_cast<const long*> (data);

        if (values[2] > 0 && values[3] > 0)
        {
            x = (int)values[0];
            y = (int)values[1];
            width = (int)values[2];
            height = (int)values[3];

            for (const auto window : tiled)
                XMoveResizeWindow (display, window, x, y, (unsigned)width, (unsigned)height);
        }
    }

    if (data != nullptr)
        XFree (data);
}

void TileWindowManager::forget (::Window window)
{
    tiled.erase (window);
}

// The request is refused: the window stays as it is, and, as the ICCCM asks, it is told so by
// a synthetic ConfigureNotify in root coordinates (it has no frame, so those are its own).
void TileWindowManager::keepInTile (::Window window)
{
    XEvent notify{};
    notify.xconfigure.type = ConfigureNotify;
    notify.xconfigure.display = display;
    notify.xconfigure.event = window;
    notify.xconfigure.window = window;
    notify.xconfigure.x = x;
    notify.xconfigure.y = y;
    notify.xconfigure.width = width;
    notify.xconfigure.height = height;
    notify.xconfigure.border_width = 0;
    notify.xconfigure.above = 0;
    notify.xconfigure.override_redirect = False;
    XSendEvent (display, window, False, StructureNotifyMask, &notify);
}

// A window that is not on view yet may configure itself as it likes.
void TileWindowManager::passOn (const XConfigureRequestEvent& request)
{
    XWindowChanges changes{};
    changes.x = request.x;
    changes.y = request.y;
    changes.width = request.width;
    changes.height = request.height;
    changes.border_width = request.border_width;
    changes.sibling = request.above;
    changes.stack_mode = request.detail;
    XConfigureWindow (display, request.window, (unsigned)request.value_mask, &changes);
}

void TileWindowManager::setWmState (::Window window, long state)
{
    const long data[2] = {state, 0};
    const auto wmState = atom ("WM_STATE");
    XChangeProperty (display, window, wmState, wmState, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (data), 2);
}

// What toolkits look for to know that a window manager runs: the check window, the few hints
// supported, one desktop whose work area is the whole screen.
void TileWindowManager::announce()
{
    checkWindow = XCreateSimpleWindow (display, root, -1, -1, 1, 1, 0, 0, 0);
    const auto check = atom ("_NET_SUPPORTING_WM_CHECK");

    for (const auto window : {root, checkWindow})
        XChangeProperty (display, window, check, XA_WINDOW, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (&checkWindow), 1);

    const char name[] = "tile";
    XChangeProperty (display, checkWindow, atom ("_NET_WM_NAME"), atom ("UTF8_STRING"), 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (name), (int)sizeof (name) - 1);

    // JUCE marks a window without a title bar with KDE's override type only where the window
    // manager knows that type, as Openbox does; the test finds the editor's window by it.
    const ::Atom supported[] = {check,
                                atom ("_NET_WORKAREA"),
                                atom ("_NET_FRAME_EXTENTS"),
                                atom ("_NET_NUMBER_OF_DESKTOPS"),
                                atom ("_NET_CURRENT_DESKTOP"),
                                atom ("_NET_DESKTOP_GEOMETRY"),
                                atom ("_KDE_NET_WM_WINDOW_TYPE_OVERRIDE")};
    XChangeProperty (display, root, atom ("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (supported),
                     (int)(sizeof (supported) / sizeof (supported[0])));

    const long screenWidth = DisplayWidth (display, DefaultScreen (display));
    const long screenHeight = DisplayHeight (display, DefaultScreen (display));
    const long workArea[4] = {0, 0, screenWidth, screenHeight};
    const long geometry[2] = {screenWidth, screenHeight};
    const long one = 1, zero = 0;
    XChangeProperty (display, root, atom ("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (workArea), 4);
    XChangeProperty (display, root, atom ("_NET_DESKTOP_GEOMETRY"), XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (geometry), 2);
    XChangeProperty (display, root, atom ("_NET_NUMBER_OF_DESKTOPS"), XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&one), 1);
    XChangeProperty (display, root, atom ("_NET_CURRENT_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&zero), 1);
}

::Atom TileWindowManager::atom (const char* name)
{
    return XInternAtom (display, name, False);
}
