#pragma once

#include <X11/Xlib.h>

#include <set>

// A window manager as small as a tiling one gets: every new top level is shown in one tile of a
// fixed size at a fixed spot and kept there, whatever size it asks for. No frames, no focus
// rules, no desktops. Tests use it to hold a host's window smaller than what the plug-in asks.
// A test moves the tile, as a user rearranging tiles would, by setting the root window's
// property _TILE_WM_TILE to four CARDINALs: x, y, width, height.
class TileWindowManager
{
public:
    TileWindowManager (::Display* display, int tileX, int tileY, int tileWidth, int tileHeight);
    ~TileWindowManager();

    TileWindowManager (const TileWindowManager&) = delete;
    TileWindowManager& operator= (const TileWindowManager&) = delete;

    // False when another window manager holds the display.
    bool takeOver();

    // Handles events until the connection breaks.
    void run();

private:
    void handle (XEvent& event);
    void manage (::Window window);
    void forget (::Window window);
    void keepInTile (::Window window);
    void readTile();
    void passOn (const XConfigureRequestEvent& request);
    void setWmState (::Window window, long state);
    void announce();
    ::Atom atom (const char* name);

    ::Display* display;
    ::Window root;
    ::Window checkWindow = 0;
    int x, y, width, height;
    std::set<::Window> tiled;
};
