#pragma once

#include "editor/HostWindow.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace zixZavezuv
{
// Agrees the interface size with the host. The host decides the window's size, so a size is
// only asked for: it counts as applied once the host has been seen to show it on two checks in
// a row, a request the host ignores is dropped after 1500 ms, and the interface shrinks by itself
// when its display can no longer hold it. A size picked by the user is remembered in a small
// settings file once the window shows it. Once the host shows the size the checks stay quiet (no
// trips to the window system) until something can change it.
//
// It judges the window that holds `surface`, whose parent is the editor the host sees.
class SizeNegotiator : private juce::ComponentListener
{
public:
    using SizeRequest = std::function<void (int width, int height)>;
    using Clock = std::function<double()>;

    SizeNegotiator (juce::Component& surface, const juce::String& settingsName, juce::Point<int> contentSize,
                    SizeRequest onSizeRequest, Clock clock);
    ~SizeNegotiator() override;

    void setScale (int requestedPercent, bool persist);
    bool fitsOnDisplay (int percent) const;
    int detectHostScale() const;

    // One check: what the host shows, whether a request is confirmed or given up, whether the
    // display still holds the size.
    void check();

    // The interface changed its natural size: the same scale is asked for again.
    void setContentSize (juce::Point<int> size);

    // The surface was laid out again, moved between windows or shown or hidden: the size the
    // host shows must be looked at again.
    void surfaceResized();
    void surfaceParentChanged();
    void surfaceVisibilityChanged();

    int getSavedPercent() const noexcept { return savedPercent; }
    int getCurrentPercent() const noexcept { return currentPercent; }
    int getPendingPercent() const noexcept { return pendingPercent; }
    bool isPersistPending() const noexcept { return persistPending; }
    juce::Point<int> getSizeForPercent (int percent) const noexcept;

    // Replaces how the window the host shows is found (tests use a stand-in host window).
    void setHostWindowFactory (HostWindowFactory factory);

    // True while the host has been seen to show the size and nothing has happened since that
    // could change it; the checks then ask the window system nothing.
    bool isHostSizeSettled() const noexcept { return hostSizeSettled; }

    // Called when an automatic downscale is about to be asked for (the size menu closes).
    std::function<void()> onDownscale;

    // Called whenever something happened that can change the size: the checks must run again
    // until the host is seen to show the size.
    std::function<void()> onUnsettled;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    void confirmPendingSize (int percent);
    void giveUpPendingSize (int seenPercent);
    void downscaleIfNeeded();
    void requestSize (int percent);
    std::optional<juce::Point<int>> readHostSize() const;
    int largestPercentWithin (juce::Point<int> area) const;
    bool answerHostResize();
    void refreshHostWindow();
    void declareHostSize();
    void watchTopLevel (juce::Component* topLevel);
    bool peerChanged() const;
    void unsettle();
    void storePercent (int percent);
    void storeSettledSizeIfPicked();
    double now() const { return clock(); }

    juce::Component& surface;
    juce::String settingsName;
    SizeRequest onSizeRequest;
    Clock clock;
    int savedPercent = 100;
    int currentPercent = 0;
    int pendingPercent = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    bool persistPending = false;
    // A picked size the host did not show: what the window settles on instead is stored.
    bool persistSettledSize = false;
    bool confirmedOnce = false;
    bool downscaleLatched = false;
    juce::uint32 requestTimeMs = 0;
    int lastRequestedPercent = 0;
    // The host window's size when its answer was last asked for: asked once, not again until
    // the window or the user changes something.
    std::optional<juce::Point<int>> answeredHostSize;
    bool hostSizeSettled = false;
    bool requestedDuringCheck = false;
    bool hostHintsPending = false;
    HostWindowFactory hostWindowFactory;
    std::unique_ptr<HostWindow> hostWindow;
    juce::ComponentPeer* hostWindowPeer = nullptr;
    void* hostWindowHandle = nullptr;
    // The peer's own component: its moves and resizes (a window dragged to another display, a
    // host resizing its window) end a settled size.
    juce::Component::SafePointer<juce::Component> watchedTopLevel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SizeNegotiator)
};

// The interface-size settings of the given settings name (Zavezuv-<name>): XML, in the company
// folder.
juce::PropertiesFile::Options makeScaleSettingsOptions (const juce::String& settingsName);

// Where the settings live: the company folder under the user's application data folder
// (~/.config/Tovrin on Linux), not JUCE's per-platform default, which is ~/Tovrin there.
juce::File getScaleSettingsFile (const juce::PropertiesFile::Options& options);
} // namespace zixZavezuv
