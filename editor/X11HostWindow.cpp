// JUCE declares its X11 helpers only for files that ask for Xlib; this file is the only one that does.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/X11HostWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zixZavezuv
{
namespace
{
struct Geometry
{
    juce::Rectangle<int> boundsInParent; // the inside of the window, border left out
    bool valid = false;
};

// Xlib calls go through JUCE's own connection and JUCE's loaded Xlib: the plug-in binary does not
// link Xlib itself, and requests on one connection reach the server in order, so size hints
// written here always land after the ones JUCE writes when it resizes its window.
class X11HostWindow final : public HostWindow
{
public:
    explicit X11HostWindow (::Window editorWindowToUse) : editorWindow (editorWindowToUse) {}

    ~X11HostWindow() override { stopWatching(); }

    void setChangeCallback (std::function<void()> callback) override
    {
        onChange = std::move (callback);
        stopWatching();

        if (onChange != nullptr)
            startWatching();
    }

    std::optional<juce::Point<int>> readShownSize() override
    {
        auto* display = getDisplay();

        if (display == nullptr)
            return {};

        juce::XWindowSystemUtilities::ScopedXLock lock;

        // The host may have moved the editor into another window since the last look, so the
        // parent is asked for every time.
        auto current = parentOf (display, editorWindow);

        if (current == 0)
            return {};

        auto geometry = geometryOf (display, current);

        if (!geometry.valid)
            return {};

        // What the user sees of the host's window: its area, clipped by each window around it
        // up to the top level (the screen's edges do not count).
        auto shown = geometry.boundsInParent.withZeroOrigin();

        // Some hosts let the window they gave the editor follow it while their own window keeps
        // its size: the editor then floats in a wider window. What counts then is that window.
        const auto hostWidth = geometry.boundsInParent.getWidth();
        juce::Rectangle<int> wider;
        bool insideTopLevel = !isClientTopLevel (display, current);

        for (auto parent = parentOf (display, current); parent != 0; parent = parentOf (display, current))
        {
            const auto parentGeometry = geometryOf (display, parent);

            if (!parentGeometry.valid)
                break;

            if (insideTopLevel)
            {
                if (parentGeometry.boundsInParent.getWidth() > juce::jmax (hostWidth, wider.getWidth()) + 1)
                    wider = parentGeometry.boundsInParent.withZeroOrigin();

                insideTopLevel = !isClientTopLevel (display, parent);
            }

            shown = shown.translated (geometry.boundsInParent.getX(), geometry.boundsInParent.getY())
                        .getIntersection (parentGeometry.boundsInParent.withZeroOrigin());
            current = parent;
            geometry = parentGeometry;
        }

        if (!wider.isEmpty())
            return juce::Point<int>{wider.getWidth(), wider.getHeight()};

        return juce::Point<int>{shown.getWidth(), shown.getHeight()};
    }

    void declareSize (juce::Point<int> size) override
    {
        auto* display = getDisplay();

        if (display == nullptr || size.x < 1 || size.y < 1)
            return;

        juce::XWindowSystemUtilities::ScopedXLock lock;
        auto& x = *juce::X11Symbols::getInstance();
        auto* hints = x.xAllocSizeHints();

        if (hints == nullptr)
            return;

        // Hosts lay the window out from these: suil takes the base as the natural size (without
        // it, the first size the window had) and keeps the window within the maximum. No minimum:
        // suil's GTK 2 wrapper fixes the host's window at the minimum it finds when it first
        // shows the window, for good, and its GTK 3 wrapper takes the size last asked for instead.
        hints->flags = PSize | PMaxSize | PBaseSize;
        hints->width = hints->max_width = hints->base_width = size.x;
        hints->height = hints->max_height = hints->base_height = size.y;
        x.xSetWMNormalHints (display, editorWindow, hints);
        x.xFree (hints);

        // The host reads the hints on its own connection, maybe before JUCE next flushes ours.
        x.xFlush (display);
    }

private:
    // The host's windows belong to the host: their changes reach JUCE's connection only if JUCE
    // asked for them, and JUCE drops events of windows it does not know. A connection of our own
    // asks for them and is read on the message thread when it has something.
    void startWatching()
    {
        auto& x = *juce::X11Symbols::getInstance();
        watchDisplay = x.xOpenDisplay (nullptr);

        if (watchDisplay == nullptr)
            return;

        watchAncestors();
        juce::LinuxEventLoop::registerFdCallback (x.xConnectionNumber (watchDisplay),
                                                  [this] (int) { readWatchEvents(); });
    }

    void stopWatching()
    {
        if (watchDisplay == nullptr)
            return;

        auto& x = *juce::X11Symbols::getInstance();
        juce::LinuxEventLoop::unregisterFdCallback (x.xConnectionNumber (watchDisplay));
        x.xCloseDisplay (watchDisplay);
        watchDisplay = nullptr;
    }

    // The host's window and every window around it up to the top level (a window manager's
    // frame included, which is what moves when the user drags the window).
    void watchAncestors()
    {
        auto& x = *juce::X11Symbols::getInstance();

        for (auto window = parentOf (watchDisplay, editorWindow); window != 0;
             window = parentOf (watchDisplay, window))
            x.xSelectInput (watchDisplay, window, StructureNotifyMask);

        x.xFlush (watchDisplay);
    }

    void readWatchEvents()
    {
        auto& x = *juce::X11Symbols::getInstance();
        bool changed = false;

        while (watchDisplay != nullptr && x.xPending (watchDisplay) > 0)
        {
            XEvent event;
            x.xNextEvent (watchDisplay, &event);
            changed = changed || event.type == ConfigureNotify || event.type == ReparentNotify ||
                      event.type == MapNotify || event.type == UnmapNotify || event.type == DestroyNotify;
        }

        if (!changed || watchDisplay == nullptr)
            return;

        // A window manager may have put the host's window into a frame since the last look.
        watchAncestors();

        if (onChange != nullptr)
            onChange();
    }

    static ::Display* getDisplay()
    {
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
            return windowSystem->getDisplay();

        return nullptr;
    }

    // The window's parent, or 0 when it is the root (or the window is gone).
    static ::Window parentOf (::Display* display, ::Window window)
    {
        auto& x = *juce::X11Symbols::getInstance();
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int numChildren = 0;

        if (x.xQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
            return 0;

        if (children != nullptr)
            x.xFree (children);

        return parent == root ? 0 : parent;
    }

    // The window that the window manager handles as the application's top level (it carries
    // WM_STATE); the window manager's frame around it is no window of the host's.
    static bool isClientTopLevel (::Display* display, ::Window window)
    {
        auto& x = *juce::X11Symbols::getInstance();
        const auto wmState = x.xInternAtom (display, "WM_STATE", True);

        if (wmState == None)
            return false;

        ::Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;

        if (x.xGetWindowProperty (display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count,
                                  &remaining, &data) != Success)
            return false;

        if (data != nullptr)
            x.xFree (data);

        return type != None;
    }

    static Geometry geometryOf (::Display* display, ::Window window)
    {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;

        if (juce::X11Symbols::getInstance()->xGetGeometry (display, window, &root, &x, &y, &width, &height,
                                                           &border, &depth) == 0)
            return {};

        return {{x + (int)border, y + (int)border, (int)width, (int)height}, true};
    }

    ::Window editorWindow;
    ::Display* watchDisplay = nullptr;
    std::function<void()> onChange;
};
} // namespace

std::unique_ptr<HostWindow> makeX11HostWindow (juce::ComponentPeer& peer)
{
    const auto window = (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle());

    if (window == 0)
        return {};

    return std::make_unique<X11HostWindow> (window);
}
} // namespace zixZavezuv
