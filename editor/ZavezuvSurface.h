#pragma once

#include "editor/HostWindow.h"
#include "editor/SurfaceMenu.h"
#include "editor/SurfaceMenuBox.h"
#include "editor/SurfaceMenuLook.h"
#include "editor/SurfaceResizeButton.h"
#include "editor/SurfaceRow.h"
#include "editor/SurfaceTooltipLook.h"
#include "editor/WindowOnDisplayKeeper.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>
#include <optional>

namespace zixZavezuv
{
// Shows the plug-in's interface at 75, 100, 150 or 200 per cent of its natural size and
// carries the corner button with the interface size menu. The host decides the window's size,
// so a size is only asked for: it counts as applied once the host has been seen to show it on
// two checks in a row, a request the host ignores is dropped after 1500 ms, and the interface
// shrinks by itself when its display can no longer hold it. A size picked from the menu is
// remembered in a small settings file once the host has applied it. Once the host shows the size
// the checks stay quiet (no trips to the window system) until something can change it.
class Surface : public juce::Component, public juce::Timer, public juce::ComponentListener
{
public:
    using ResizeButton = surfaceParts::ResizeButton;
    using Menu = surfaceParts::Menu;
    using Row = surfaceParts::Row;
    using MenuBox = surfaceParts::MenuBox;
    using MenuLook = surfaceParts::MenuLook;
    using TooltipLook = surfaceParts::TooltipLook;

    using SizeRequest = std::function<void (int width, int height)>;
    // Milliseconds from an arbitrary start; replaced in tests to step time by hand.
    using Clock = std::function<double()>;

    enum MenuState
    {
        menuClosed = 0,
        menuOpening = 1,
        menuOpen = 2,
        menuClosing = 3
    };

    Surface (std::unique_ptr<juce::Component> content, const juce::String& name, const juce::Font& font,
             SizeRequest onSizeRequest);
    ~Surface() override;

    void resized() override;
    void timerCallback() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;

    void setScale (int requestedPercent, bool persist);
    bool fitsOnDisplay (int percent) const;
    int detectHostScale() const;

    void showMenu();
    void closeMenu();
    void closeMenuNow();
    void onSizeRowClicked (int percent);

    juce::Component* getContent() const noexcept { return content.get(); }
    const juce::String& getSettingsName() const noexcept { return settingsName; }
    ResizeButton& getResizeButton() noexcept { return resizeButton; }
    Menu* getMenu() const noexcept { return menu.get(); }
    MenuBox* getMenuBox() const noexcept { return menuBoxRef.getComponent(); }
    int getMenuState() const noexcept { return menuState; }
    int getSavedPercent() const noexcept { return savedPercent; }
    int getCurrentPercent() const noexcept { return currentPercent; }
    int getPendingPercent() const noexcept { return pendingPercent; }
    juce::Point<int> getSizeForPercent (int percent) const noexcept;

    void setClock (Clock newClock) { clock = std::move (newClock); }
    // Replaces how the window the host shows is found (tests use a stand-in host window).
    void setHostWindowFactory (HostWindowFactory factory);
    // True while the host has been seen to show the size and nothing has happened since that
    // could change it; the checks then ask the window system nothing.
    bool isHostSizeSettled() const noexcept { return hostSizeSettled; }

private:
    void updateMenuFade();
    void updateHostSize();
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
    void unsettle() noexcept { hostSizeSettled = false; }
    void storePercent (int percent);
    void buildMenu (const juce::Array<int>& sizes);
    void placeMenuBox();
    void updateResizeButtonLook();
    void deleteSizeMenu();
    bool menuMatches (const juce::Array<int>& sizes) const;
    double now() const { return clock(); }

    MenuLook menuLook;
    // The scale goes on this plain holder, never on the wrapped editor itself: an
    // AudioProcessorEditor expects no transform but the host's.
    juce::Component stage;
    std::unique_ptr<juce::Component> content;
    juce::String settingsName;
    juce::Font font;
    SizeRequest onSizeRequest;
    ResizeButton resizeButton;
    int menuState = menuClosed;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    double fadeStartMs = 0.0;
    std::unique_ptr<Menu> menu;
    std::unique_ptr<MenuBox> menuBox;
    juce::Component::SafePointer<MenuBox> menuBoxRef;
    int savedPercent = 100;
    int currentPercent = 0;
    int pendingPercent = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    bool persistPending = false;
    bool confirmedOnce = false;
    bool downscaleLatched = false;
    juce::uint32 requestTimeMs = 0;
    int lastRequestedPercent = 0;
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
    Clock clock{[] { return juce::Time::getMillisecondCounterHiRes(); }};
    // Only the Standalone's window is the program's own to move.
    std::unique_ptr<WindowOnDisplayKeeper> windowKeeper;
    TooltipLook tooltipLook{font};
    // Shows the corner button's tooltip. A child, not a desktop window: it then answers only for
    // components in this window, so two instances never show each other's tips, and it goes
    // with the wrapper.
    juce::TooltipWindow tooltipWindow{this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Surface)
};

// The interface-size settings: Zavezuv-<name>.settings, XML, in the company folder.
juce::PropertiesFile::Options makeScaleSettingsOptions (const Surface& surface);

// Where the settings live: the company folder under the user's application data folder
// (~/.config/Tovrin on Linux), not JUCE's per-platform default, which is ~/Tovrin there.
juce::File getScaleSettingsFile (const juce::PropertiesFile::Options& options);
} // namespace zixZavezuv
