// The tiling window manager as a program of its own, started by the jalv test on its display:
//   zorvath_tile_wm <x> <y> <width> <height>
#include "host/TileWindowManager.h"

#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: %s <x> <y> <width> <height>\n", argv[0]);
        return 2;
    }

    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "cannot open the display\n");
        return 1;
    }

    TileWindowManager manager (display, std::atoi (argv[1]), std::atoi (argv[2]), std::atoi (argv[3]),
                               std::atoi (argv[4]));

    if (!manager.takeOver())
    {
        std::fprintf (stderr, "another window manager runs\n");
        return 1;
    }

    manager.run();
}
