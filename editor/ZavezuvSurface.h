#pragma once

#include "editor/SizeNegotiator.h"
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

namespace zixZavezuv
{
// Shows the plug-in's interface at 75, 100, 150 or 200 per cent of its natural size and
// carries the corner button with the interface size menu. What size the host shows, and what is
// asked for and stored, is the negotiator's business.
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

    void setScale (int requestedPercent, bool persist) { negotiator.setScale (requestedPercent, persist); }
    bool fitsOnDisplay (int percent) const { return negotiator.fitsOnDisplay (percent); }
    int detectHostScale() const { return negotiator.detectHostScale(); }

    void showMenu();
    void closeMenu();
    void closeMenuNow();
    void onSizeRowClicked (int percent);

    juce::Component* getContent() const noexcept { return content.get(); }
    const juce::String& getSettingsName() const noexcept { return settingsName; }
    ResizeButton& getResizeButton() noexcept { return resizeButton; }
    Menu* getMenu() const noexcept { return menu.get(); }
    MenuBox* getMenuBox() const noexcept { return menuBoxRef.getComponent(); }
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    int getMenuState() const noexcept { return menuState; }
    SizeNegotiator& getNegotiator() noexcept { return negotiator; }
    int getSavedPercent() const noexcept { return negotiator.getSavedPercent(); }
    int getCurrentPercent() const noexcept { return negotiator.getCurrentPercent(); }
    int getPendingPercent() const noexcept { return negotiator.getPendingPercent(); }
    juce::Point<int> getSizeForPercent (int percent) const noexcept
    {
        return negotiator.getSizeForPercent (percent);
    }

    // Replaces the clock of the menu fades and of the size checks.
    void setClock (Clock newClock) { clock = std::move (newClock); }
    void setHostWindowFactory (HostWindowFactory factory)
    {
        negotiator.setHostWindowFactory (std::move (factory));
    }
    bool isHostSizeSettled() const noexcept { return negotiator.isHostSizeSettled(); }

private:
    void updateMenuFade();
    void wakeChecks();
    void buildMenu (const juce::Array<int>& sizes);
    void placeMenuBox();
    void updateResizeButtonLook();
    void deleteSizeMenu();
    bool menuMatches (const juce::Array<int>& sizes) const;
    void showTooltipsWhilePointerIsOver();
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
    int contentWidth = 0;
    int contentHeight = 0;
    Clock clock{[] { return juce::Time::getMillisecondCounterHiRes(); }};
    SizeNegotiator negotiator;
    // Only the Standalone's window is the program's own to move.
    std::unique_ptr<WindowOnDisplayKeeper> windowKeeper;
    TooltipLook tooltipLook{font};

    // Notices the pointer entering and leaving the wrapper or any part of it.
    struct PointerWatch : juce::MouseListener
    {
        std::function<void()> onEnter, onExit;
        void mouseEnter (const juce::MouseEvent&) override { onEnter(); }
        void mouseExit (const juce::MouseEvent&) override { onExit(); }
    };

    PointerWatch pointerWatch;
    // Shows the corner button's tooltip. A child, not a desktop window: it then answers only for
    // components in this window, so two instances never show each other's tips, and it goes
    // with the wrapper. It exists only while the pointer is over the wrapper: its own timer and
    // the Desktop's pointer polling it starts (a trip to the window system every 100 ms) would
    // otherwise run for as long as the window is open.
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Surface)
};

// The interface-size settings: Zavezuv-<name>.settings, XML, in the company folder.
juce::PropertiesFile::Options makeScaleSettingsOptions (const Surface& surface);
} // namespace zixZavezuv
