#pragma once

// The LV2 editor in a real LV2 host: jalv (GTK 3 or Qt 5) on a display of its own with a window
// manager, JACK on its dummy driver, and real pointer and key events through XTest, as a user
// would click and type. No JUCE here: Xlib's Font and Time would clash with its names.
#include "host/PngSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace jalv_test
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline constexpr int naturalWidth = 896;
inline constexpr int naturalHeight = 528;
inline constexpr std::array<int, 4> menuPercents{75, 100, 150, 200};

inline int elapsedMs (Clock::time_point since)
{
    return (int)std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - since).count();
}

// Polls a condition; waits are by condition, never fixed sleeps, with room for a slow machine.
inline bool waitFor (const std::function<bool()>& condition, int timeoutMs, int stepMs = 10)
{
    const auto start = Clock::now();

    for (;;)
    {
        if (condition())
            return true;

        if (elapsedMs (start) > timeoutMs)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (stepMs));
    }
}

inline std::optional<std::string> findProgram (const std::string& name)
{
    const char* path = std::getenv ("PATH");
    std::stringstream dirs (path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;

    while (std::getline (dirs, dir, ':'))
        if (const auto candidate = fs::path (dir) / name; ::access (candidate.c_str(), X_OK) == 0)
            return candidate.string();

    return {};
}

// A program the test starts. It is ended by its process id when the test is done with it, also
// when the test fails; if the test program itself dies, the kernel ends it (parent-death signal).
class ChildProcess
{
public:
    ChildProcess (const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment,
                  const fs::path& logFile, int inheritedFd = -1)
    {
        std::vector<std::string> environment;

        for (auto** e = environ; *e != nullptr; ++e)
            environment.emplace_back (*e);

        for (const auto& extra : extraEnvironment)
        {
            const auto key = extra.substr (0, extra.find ('=') + 1);
            environment.erase (std::remove_if (environment.begin(), environment.end(),
                                               [&] (const std::string& e) { return e.rfind (key, 0) == 0; }),
                               environment.end());
            environment.push_back (extra);
        }

        std::vector<char*> argv, envp;

        for (const auto& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));

        for (const auto& e : environment)
            envp.push_back (const_cast<char*> (e.c_str()));

        argv.push_back (nullptr);
        envp.push_back (nullptr);

        const auto parent = ::getpid();
        pid = ::fork();

        if (pid == 0)
        {
            ::prctl (PR_SET_PDEATHSIG, SIGKILL);

            if (::getppid() != parent)
                ::_exit (127);

            ::setpgid (0, 0);
            const int log = ::open (logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

            if (log >= 0)
            {
                ::dup2 (log, 1);
                ::dup2 (log, 2);
            }

            for (int fd = 3; fd < 1024; ++fd)
                if (fd != inheritedFd)
                    ::close (fd);

            ::execve (argv[0], argv.data(), envp.data());
            ::_exit (127);
        }
    }

    ~ChildProcess() { stop(); }

    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;

    bool isRunning()
    {
        if (pid <= 0)
            return false;

        int status = 0;

        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            return false;
        }

        return true;
    }

    void stop()
    {
        if (!isRunning())
            return;

        ::kill (pid, SIGTERM);

        if (!waitFor ([this] { return !isRunning(); }, 5000))
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }

        pid = -1;
    }

    pid_t getPid() const noexcept { return pid; }

private:
    pid_t pid = -1;
};

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;
    bool operator== (const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

inline std::pair<int, int> sizeForPercent (int percent)
{
    return {percent * naturalWidth / 100, percent * naturalHeight / 100};
}

inline int percentForWidth (int width)
{
    for (auto p : menuPercents)
        if (sizeForPercent (p).first == width)
            return p;

    return 0;
}

// What a user sees: the host's top-level window and the editor's X window inside it.
struct WindowState
{
    bool found = false;
    Rect topLevel; // root coordinates
    Rect editor;   // relative to the top level's inside

    bool operator== (const WindowState& o) const
    {
        return found == o.found && topLevel == o.topLevel && editor == o.editor;
    }

    int editorPercent() const
    {
        const auto p = percentForWidth (editor.w);
        return p != 0 && sizeForPercent (p).second == editor.h ? p : 0;
    }

    // The top level holds exactly the editor plus the host's bars above it: nothing cut off,
    // no margin around it.
    bool holdsEditorExactly (int barsHeight) const
    {
        return found && editor.x == 0 && editor.y == barsHeight && topLevel.w == editor.w &&
               topLevel.h == barsHeight + editor.h;
    }
};

inline std::string describe (const WindowState& s)
{
    std::ostringstream out;
    out << "top level " << s.topLevel.w << "x" << s.topLevel.h << " at " << s.topLevel.x << ","
        << s.topLevel.y << ", editor " << s.editor.w << "x" << s.editor.h << " at " << s.editor.x << ","
        << s.editor.y;
    return out.str();
}

// The host's windows come and go while the test walks them (menus, frames); a window gone in
// the middle of a look is simply not there, never the end of the test program.
inline int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}

// The window manager of most cases: Openbox, light, lays windows out as on a user's desktop.
inline std::vector<std::string> openboxCommand()
{
    return {findProgram ("openbox").value_or ("openbox"), "--sm-disable"};
}

// The tiling case: the host's window is held at 500 x 300 at (20, 20), below the editor's
// smallest size (672 x 396), as a tiling window manager holds a tile.
inline constexpr Rect tile{20, 20, 500, 300};

inline std::vector<std::string> tileCommand()
{
    return {ZORVATH_TILE_WM_PATH, std::to_string (tile.x), std::to_string (tile.y), std::to_string (tile.w),
            std::to_string (tile.h)};
}

// How often the editor's X window changed size while it was watched, and to what.
struct SizeChanges
{
    int count = 0;
    bool windowLost = false;
    std::string sizes;
};

// A display of its own for one test: Xvfb, a window manager so that the hosts lay out, move and
// resize their windows as on a user's desktop, and a JACK server on its dummy driver under a
// name no other run uses.
class HostSession
{
public:
    explicit HostSession (const fs::path& folderToUse) : folder (folderToUse)
    {
        fs::create_directories (folder / "home");
    }

    ~HostSession()
    {
        host.reset();
        jack.reset();
        windowManager.reset();

        if (display != nullptr)
            XCloseDisplay (display);

        xserver.reset();
    }

    ::testing::AssertionResult start (const std::vector<std::string>& windowManagerCommand)
    {
        for (const auto* program : {"Xvfb", "jackd"})
            if (!findProgram (program))
                return ::testing::AssertionFailure() << program << " is missing (scripts/setup installs it)";

        if (::access (windowManagerCommand.front().c_str(), X_OK) != 0)
            return ::testing::AssertionFailure() << windowManagerCommand.front() << " is missing";

        int fds[2];

        if (::pipe (fds) != 0)
            return ::testing::AssertionFailure() << "no pipe";

        // Xvfb picks a free display number and writes it to the pipe.
        xserver = std::make_unique<ChildProcess> (
            std::vector<std::string>{*findProgram ("Xvfb"), "-displayfd", std::to_string (fds[1]), "-screen",
                                     "0", "1920x1200x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, folder / "xvfb.log", fds[1]);
        ::close (fds[1]);

        std::string number;
        char c = 0;
        ::fcntl (fds[0], F_SETFL, O_NONBLOCK);
        waitFor (
            [&]
            {
                while (::read (fds[0], &c, 1) == 1)
                    if (c != '\n')
                        number += c;
                    else
                        return true;
                return false;
            },
            20000);
        ::close (fds[0]);

        if (number.empty())
            return ::testing::AssertionFailure() << "Xvfb did not start";

        displayName = ":" + number;
        display = XOpenDisplay (displayName.c_str());

        if (display == nullptr)
            return ::testing::AssertionFailure() << "cannot open " << displayName;

        XSetErrorHandler (ignoreXErrors);

        windowManager = std::make_unique<ChildProcess> (windowManagerCommand,
                                                        std::vector<std::string>{"DISPLAY=" + displayName},
                                                        folder / "window-manager.log");

        if (!waitFor ([this] { return windowManagerIsRunning(); }, 20000))
            return ::testing::AssertionFailure() << windowManagerCommand.front() << " did not start";

        jackName = "zorvath-size-" + std::to_string (::getpid()) + "-" + number;
        jack = std::make_unique<ChildProcess> (
            std::vector<std::string>{*findProgram ("jackd"), "--no-realtime", "-n", jackName, "-d", "dummy",
                                     "-r", "48000", "-p", "256"},
            std::vector<std::string>{"JACK_NO_AUDIO_RESERVATION=1"}, folder / "jackd.log");

        const auto socket =
            fs::path ("/dev/shm") / ("jack_" + jackName + "_" + std::to_string (::getuid()) + "_0");

        if (!waitFor ([&] { return fs::exists (socket) || !jack->isRunning(); }, 20000) || !jack->isRunning())
            return ::testing::AssertionFailure() << "jackd did not start";

        return ::testing::AssertionSuccess();
    }

    void startHost (const std::string& hostProgram)
    {
        const auto bundleFolder = fs::path (ZORVATH_LV2_PATH).parent_path();
        host = std::make_unique<ChildProcess> (
            std::vector<std::string>{*findProgram (hostProgram), ZORVATH_LV2_URI},
            std::vector<std::string>{"DISPLAY=" + displayName, "HOME=" + (folder / "home").string(),
                                     "XDG_CONFIG_HOME=" + (folder / "home" / ".config").string(),
                                     "LV2_PATH=" + bundleFolder.string(), "JACK_DEFAULT_SERVER=" + jackName,
                                     "JACK_NO_START_SERVER=1", "QT_QPA_PLATFORM=xcb", "GDK_BACKEND=x11",
                                     "NO_AT_BRIDGE=1"},
            folder / (hostProgram + "-" + std::to_string (++hostRuns) + ".log"));
    }

    void stopHost() { host.reset(); }

    // What the host wrote to its terminal in its latest run.
    std::string hostLog (const std::string& hostProgram) const
    {
        std::ifstream in (folder / (hostProgram + "-" + std::to_string (hostRuns) + ".log"));
        return std::string ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    }
    bool hostIsRunning() { return host != nullptr && host->isRunning(); }

    std::optional<int> storedPercent() const
    {
        std::ifstream in (folder / "home" / ".config" / "Tovrin" / "Zavezuv-Zorvath.settings");
        const std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        std::smatch match;

        if (std::regex_search (text, match, std::regex (R"re(name="percent" val="(\d+)")re")))
            return std::stoi (match[1]);

        return {};
    }

    WindowState readState()
    {
        WindowState state;
        const auto top = findTopLevel();

        if (top == 0)
            return state;

        const auto editor = findEditorWindow (top);

        if (editor == 0)
            return state;

        XWindowAttributes topAttributes{}, editorAttributes{};

        if (XGetWindowAttributes (display, top, &topAttributes) == 0 ||
            XGetWindowAttributes (display, editor, &editorAttributes) == 0)
            return state;

        int rootX = 0, rootY = 0, inTopX = 0, inTopY = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, top, DefaultRootWindow (display), 0, 0, &rootX, &rootY, &child);
        XTranslateCoordinates (display, editor, top, 0, 0, &inTopX, &inTopY, &child);

        state.found = true;
        state.topLevel = {rootX, rootY, topAttributes.width, topAttributes.height};
        state.editor = {inTopX, inTopY, editorAttributes.width, editorAttributes.height};
        return state;
    }

    // Keeps the whole window on the screen, so that the size button stays under the pointer.
    void moveTopLevelToCorner()
    {
        if (const auto top = findTopLevel())
        {
            XMoveWindow (display, top, 0, 0);
            XSync (display, False);
        }
    }

    void clickAt (int rootX, int rootY, unsigned int button = 1)
    {
        XTestFakeMotionEvent (display, DefaultScreen (display), rootX, rootY, CurrentTime);
        XSync (display, False);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        XTestFakeButtonEvent (display, button, True, CurrentTime);
        XSync (display, False);
        std::this_thread::sleep_for (std::chrono::milliseconds (40));
        XTestFakeButtonEvent (display, button, False, CurrentTime);
        XSync (display, False);
    }

    // Turns the mouse wheel towards the user by the given number of notches.
    void scrollDownAt (int rootX, int rootY, int notches)
    {
        for (int i = 0; i < notches; ++i)
            clickAt (rootX, rootY, 5);
    }

    // Presses and releases a key as the keyboard sends it, with a modifier key held around it
    // when one is given.
    void pressKey (KeySym key, KeySym heldModifier = NoSymbol)
    {
        const auto send = [this] (KeySym symbol, bool down)
        {
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, symbol), down ? True : False, CurrentTime);
            XSync (display, False);
            std::this_thread::sleep_for (std::chrono::milliseconds (30));
        };

        if (heldModifier != NoSymbol)
            send (heldModifier, true);

        send (key, true);
        send (key, false);

        if (heldModifier != NoSymbol)
            send (heldModifier, false);
    }

    // Types lower-case letters, digits and spaces, one key after the other.
    void typeText (const std::string& text)
    {
        for (const auto c : text)
            pressKey (c == ' ' ? XK_space : XStringToKeysym (std::string (1, c).c_str()));
    }

    // Where the user presets of the host's home folder are saved.
    fs::path userPresetFile (const std::string& name) const
    {
        return folder / "home" / ".config" / "Tovrin" / "Zorvath" / "Presets" / "User" / (name + ".zix");
    }

    std::vector<std::uint32_t> grab (const Rect& r)
    {
        std::vector<std::uint32_t> pixels;
        auto* image = XGetImage (display, DefaultRootWindow (display), r.x, r.y, (unsigned)r.w, (unsigned)r.h,
                                 AllPlanes, ZPixmap);

        if (image == nullptr)
            return pixels;

        pixels.reserve ((size_t)r.w * (size_t)r.h);

        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                pixels.push_back ((std::uint32_t)XGetPixel (image, x, y) & 0xFFFFFFu);

        XDestroyImage (image);
        return pixels;
    }

    void snapshot (const std::string& name, const WindowState& state)
    {
        auto area = state.topLevel;
        area.w = std::min (area.w, 1920 - area.x);
        area.h = std::min (area.h, 1200 - area.y);
        const auto pixels = grab (area);
        EXPECT_TRUE (writePngSnapshot (name, area.w, area.h, pixels.data())) << name;
    }

    // Watches the editor's X window for the given time and counts its size changes, as the
    // X server reports them.
    SizeChanges watchEditorSize (int milliseconds)
    {
        SizeChanges changes;
        const auto top = findTopLevel();
        const auto editor = top != 0 ? findEditorWindow (top) : 0;
        XWindowAttributes attributes{};

        if (editor == 0 || XGetWindowAttributes (display, editor, &attributes) == 0)
        {
            changes.windowLost = true;
            return changes;
        }

        XSelectInput (display, editor, StructureNotifyMask);
        XSync (display, False);
        auto width = attributes.width, height = attributes.height;
        const auto start = Clock::now();

        while (elapsedMs (start) < milliseconds)
        {
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);

                if (event.type == DestroyNotify && event.xdestroywindow.window == editor)
                    changes.windowLost = true;

                if (event.type != ConfigureNotify || event.xconfigure.window != editor ||
                    (event.xconfigure.width == width && event.xconfigure.height == height))
                    continue;

                width = event.xconfigure.width;
                height = event.xconfigure.height;

                if (++changes.count <= 8)
                    changes.sizes += " " + std::to_string (width) + "x" + std::to_string (height) + " at " +
                                     std::to_string (elapsedMs (start)) + " ms";
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        XSelectInput (display, editor, NoEventMask);
        XSync (display, False);
        return changes;
    }

    // Moves the tiling window manager's tile; its windows follow.
    void setTile (const Rect& r)
    {
        const long values[4] = {r.x, r.y, r.w, r.h};
        XChangeProperty (display, DefaultRootWindow (display), XInternAtom (display, "_TILE_WM_TILE", False),
                         XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (values),
                         4);
        XSync (display, False);
    }

    const fs::path& getFolder() const { return folder; }

private:
    bool windowManagerIsRunning()
    {
        const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);

        if (check == None)
            return false;

        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const auto ok = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False,
                                            XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                        count == 1;

        if (data != nullptr)
            XFree (data);

        return ok;
    }

    bool hasProperty (::Window w, const char* name)
    {
        const auto atom = XInternAtom (display, name, True);

        if (atom == None)
            return false;

        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const auto ok = XGetWindowProperty (display, w, atom, 0, 1, False, AnyPropertyType, &type, &format,
                                            &count, &after, &data) == Success &&
                        type != None;

        if (data != nullptr)
            XFree (data);

        return ok;
    }

    std::optional<unsigned long> cardinalProperty (::Window w, const char* name)
    {
        const auto atom = XInternAtom (display, name, True);

        if (atom == None)
            return {};

        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<unsigned long> value;

        if (XGetWindowProperty (display, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                                &data) == Success &&
            count == 1 && format == 32)
            value = *reinterpret_cast<unsigned long*> (data);

        if (data != nullptr)
            XFree (data);

        return value;
    }

    std::vector<::Window> childrenOf (::Window w)
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        std::vector<::Window> result;

        if (XQueryTree (display, w, &root, &parent, &children, &count) != 0 && children != nullptr)
        {
            result.assign (children, children + count);
            XFree (children);
        }

        return result;
    }

    bool isViewable (::Window w)
    {
        XWindowAttributes a{};
        return XGetWindowAttributes (display, w, &a) != 0 && a.map_state == IsViewable &&
               a.c_class == InputOutput;
    }

    // The host's managed top-level window: it carries the host's process id and the window
    // manager's state, and it is on view.
    ::Window findTopLevel()
    {
        if (host == nullptr)
            return 0;

        for (auto frame : childrenOf (DefaultRootWindow (display)))
            for (auto candidate :
                 [&]
                 {
                     auto list = childrenOf (frame);
                     list.push_back (frame);
                     return list;
                 }())
                if (cardinalProperty (candidate, "_NET_WM_PID") == (unsigned long)host->getPid() &&
                    hasProperty (candidate, "WM_STATE") && isViewable (candidate))
                    return candidate;

        return 0;
    }

    // Whether the window's type list names the given type.
    bool hasWindowType (::Window w, const char* typeName)
    {
        const auto property = XInternAtom (display, "_NET_WM_WINDOW_TYPE", True);
        const auto wanted = XInternAtom (display, typeName, True);

        if (property == None || wanted == None)
            return false;

        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool found = false;

        if (XGetWindowProperty (display, w, property, 0, 16, False, XA_ATOM, &type, &format, &count, &after,
                                &data) == Success &&
            format == 32)
            for (unsigned long i = 0; i < count; ++i)
                found = found || reinterpret_cast<Atom*> (data)[i] == wanted;

        if (data != nullptr)
            XFree (data);

        return found;
    }

    // The editor's window is the one JUCE makes for a window without a title bar.
    ::Window findEditorWindow (::Window top)
    {
        std::vector<::Window> queue{top};

        while (!queue.empty())
        {
            const auto w = queue.back();
            queue.pop_back();

            for (auto child : childrenOf (w))
            {
                if (hasWindowType (child, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE") && isViewable (child))
                    return child;

                queue.push_back (child);
            }
        }

        return 0;
    }

    fs::path folder;
    std::unique_ptr<ChildProcess> xserver, windowManager, jack, host;
    ::Display* display = nullptr;
    std::string displayName, jackName;
    int hostRuns = 0;
};

// One host on a display of its own per test; the host program is the test's parameter.
class JalvHostTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zorvath-jalv-XXXXXX").string();
        ASSERT_NE (::mkdtemp (pattern.data()), nullptr);
        session = std::make_unique<HostSession> (pattern);
        ASSERT_TRUE (session->start (windowManagerCommand()));
    }

    virtual std::vector<std::string> windowManagerCommand() const { return openboxCommand(); }

    void TearDown() override
    {
        const auto folder = session->getFolder();
        session.reset();

        if (!HasFailure())
            fs::remove_all (folder);
        else
            std::cout << "Logs kept in " << folder << "\n";
    }

    // Opens the host and waits until its window shows the editor at an interface size.
    WindowState openHost()
    {
        session->startHost (GetParam());
        WindowState state;
        const auto shown = waitFor (
            [&]
            {
                state = session->readState();
                return state.found && state.editorPercent() != 0;
            },
            30000, 50);
        EXPECT_TRUE (shown) << GetParam() << " did not show the editor: " << describe (state);
        session->moveTopLevelToCorner();
        waitFor (
            [&]
            {
                state = session->readState();
                return state.topLevel.x >= 0 && state.topLevel.y >= 0 && state.topLevel.x < 40 &&
                       state.topLevel.y < 60;
            },
            5000, 20);
        state = session->readState();

        // The host shows the window before the editor has painted into it.
        const Rect editorArea{state.topLevel.x + state.editor.x, state.topLevel.y + state.editor.y,
                              std::min (state.editor.w, 1920 - state.topLevel.x - state.editor.x),
                              std::min (state.editor.h, 1200 - state.topLevel.y - state.editor.y)};
        const auto painted = waitFor (
            [&]
            {
                const auto pixels = session->grab (editorArea);
                return std::count (pixels.begin(), pixels.end(), 0u) < (long)pixels.size() / 2;
            },
            20000, 100);
        EXPECT_TRUE (painted) << "the editor did not paint";
        return session->readState();
    }

    // A point or an area of the editor, given at its natural size, on the screen.
    static std::pair<int, int> onScreen (const WindowState& state, int x, int y)
    {
        const auto scale = (double)state.editor.w / naturalWidth;
        return {state.topLevel.x + state.editor.x + (int)(x * scale),
                state.topLevel.y + state.editor.y + (int)(y * scale)};
    }

    static Rect onScreen (const WindowState& state, const Rect& area)
    {
        const auto scale = (double)state.editor.w / naturalWidth;
        const auto [x, y] = onScreen (state, area.x, area.y);
        return {x, y, (int)(area.w * scale), (int)(area.h * scale)};
    }

    // The area once two grabs in a row agree: a window just opened or moved may still be painting.
    std::vector<std::uint32_t> grabWhenStill (const Rect& area, int timeoutMs)
    {
        const auto start = Clock::now();
        auto previous = session->grab (area);

        for (;;)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (80));
            auto now = session->grab (area);

            if (now == previous || elapsedMs (start) > timeoutMs)
                return now;

            previous = std::move (now);
        }
    }

    // Waits until the area shows something else than before and has stopped changing, as when a
    // menu or dialog has faded in.
    bool waitForChangeToSettle (const Rect& area, const std::vector<std::uint32_t>& before, int timeoutMs)
    {
        auto previous = before;
        return waitFor (
            [&]
            {
                auto now = session->grab (area);
                const auto settled = now != before && now == previous;
                previous = std::move (now);
                return settled;
            },
            timeoutMs, 80);
    }

    std::unique_ptr<HostSession> session;
};

inline std::string hostTestName (const ::testing::TestParamInfo<const char*>& testInfo)
{
    std::string name = testInfo.param;
    std::replace (name.begin(), name.end(), '.', '_');
    return name;
}

} // namespace jalv_test
