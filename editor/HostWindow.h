#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace zixZavezuv
{
// The window a host really shows around the editor, where the plug-in format's wrapper puts a
// window of its own in between (LV2 on Linux: JUCE's wrapper resizes its own window whatever the
// host does, so that window says nothing about what the user sees). Sizes are in physical pixels.
class HostWindow
{
public:
    virtual ~HostWindow() = default;

    // The part of the host's window that is on view, clipped by the windows around it; nothing
    // when it cannot be read.
    virtual std::optional<juce::Point<int>> readShownSize() = 0;

    // Tells the host that the editor takes exactly this size, so that a host laying out its
    // window from the editor's size hints grows and shrinks with it.
    virtual void declareSize (juce::Point<int> size) = 0;

    // Called on the message thread whenever the host's window or its top level moves, changes
    // size or is re-parented, so that a caller can stay quiet in between.
    virtual void setChangeCallback (std::function<void()> callback) { juce::ignoreUnused (callback); }
};

// Makes the host window for an editor in the given peer, or nothing where the editor's own
// window is what the host shows.
using HostWindowFactory = std::function<std::unique_ptr<HostWindow> (juce::ComponentPeer&)>;
} // namespace zixZavezuv
