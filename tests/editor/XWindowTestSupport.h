#pragma once

// Plain X11 calls for tests, on JUCE's own connection to the X server, kept apart from JUCE's
// headers because Xlib's Font and Time clash with JUCE's names. Windows are X window ids.
namespace x_test
{
// The serial number JUCE's connection gives its next request: it grows with every request sent,
// so two equal readings mean nothing was asked of the window system.
unsigned long nextRequestSerial();

unsigned long rootWindow();
// A plain mapped window, standing in for the window a host gives a plug-in as its parent.
unsigned long createWindow (unsigned long parent, int x, int y, int width, int height);
void resizeWindow (unsigned long window, int width, int height);
void moveWindow (unsigned long window, int x, int y);
void destroyWindow (unsigned long window);
// Marks the window as a client top level, as a window manager does with WM_STATE.
void markAsClientTopLevel (unsigned long window);

struct SizeHints
{
    bool hasMin = false, hasMax = false, hasBase = false;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0, baseWidth = 0, baseHeight = 0;
};

// The window's WM_NORMAL_HINTS as a host reads them.
SizeHints readSizeHints (unsigned long window);
} // namespace x_test
