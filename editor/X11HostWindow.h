#pragma once

#include "editor/HostWindow.h"

namespace zixZavezuv
{
// The X window the host gave as the parent of the peer's window, or nothing when the peer's
// window sits on the desktop itself. Xlib stays inside the implementation: its Font and Time
// would clash with JUCE's names.
std::unique_ptr<HostWindow> makeX11HostWindow (juce::ComponentPeer& peer);
} // namespace zixZavezuv
