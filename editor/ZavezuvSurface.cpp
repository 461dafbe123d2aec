/*
 * Shows a wrapped editor scaled by a transform on a plain holder, with a corner button whose menu
 * lists the interface sizes that fit on the display. One timer drives two things: the negotiator's
 * size checks every 200 ms, and the menu's fade in or out every 16 ms while one runs. The timer
 * stops once no menu exists and the negotiator reports the host's size settled. The negotiator's
 * callbacks wake the checks or close the menu. A resize of the content by itself drops the menu
 * and restarts the checks with the new natural size.
 */
#include "editor/ZavezuvSurface.h"

#include "editor/ZavezuvSurfaceDetail.h"
#include "ui/toolkit/KeyboardFocus.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zixZavezuv
{
namespace
{
// The check period, the fade period (about 60 steps a second), and the length of a whole fade.
constexpr int checkIntervalMs = 200;
constexpr int fadeIntervalMs = 16;
constexpr double menuFadeMs = 250.0;

// A window smaller than the smallest interface size shows the interface from its top-left
// corner, cut off, rather than too small to use.
constexpr float smallestScale = 0.75f;

// The standalone window adds its own strip (the muted-input notice) below the editor, so its
// size never matches an interface size; there the editor's own size is what the window shows.
bool isInsideStandaloneWindow (const juce::Component& editor)
{
    // The empty Component used when no content was given is not an editor, so it counts as outside
    // the standalone window.
    if (auto* processorEditor = dynamic_cast<const juce::AudioProcessorEditor*> (&editor))
        return processorEditor->processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;

    return false;
}
} // namespace

juce::PropertiesFile::Options makeScaleSettingsOptions (const Surface& surface)
{
    return makeScaleSettingsOptions (surface.getSettingsName());
}

// The negotiator is declared after content, settingsName and clock, so all three are ready when
// its constructor runs. A null onSizeRequest makes its size requests do nothing.
Surface::Surface (std::unique_ptr<juce::Component> contentToShow, const juce::String& name,
                  const juce::Font& menuFont, SizeRequest sizeRequest)
    : content (contentToShow != nullptr ? std::move (contentToShow) : std::make_unique<juce::Component>()),
      settingsName ("Zavezuv-" + name), font (menuFont), onSizeRequest (std::move (sizeRequest)),
      negotiator (
          *this, settingsName, {content->getWidth(), content->getHeight()},
          [this] (int width, int height)
          {
              if (onSizeRequest != nullptr)
                  onSizeRequest (width, height);
          },
          [this] { return now(); })
{
    contentWidth = content->getWidth();
    contentHeight = content->getHeight();

    // The stage keeps the content's natural size; only the transform set in resized() makes it
    // larger or smaller.
    stage.setBounds (0, 0, contentWidth, contentHeight);
    addAndMakeVisible (stage);
    content->setTopLeftPosition (0, 0);
    stage.addAndMakeVisible (*content);
    // Lets the surface notice when the wrapped editor changes its own size.
    content->addComponentListener (this);

    // Clicking the button then leaves the keyboard focus where it was.
    resizeButton.setWantsKeyboardFocus (false);
    resizeButton.onClick = [this] { showMenu(); };
    addAndMakeVisible (resizeButton);

    pointerWatch.onEnter = [this] { showTooltipsWhilePointerIsOver(); };
    pointerWatch.onExit = [this] { showTooltipsWhilePointerIsOver(); };
    // The true flag also delivers enter and exit events from every nested child. Both handlers
    // check where the pointer is now rather than trusting the event.
    addMouseListener (&pointerWatch, true);

    if (isInsideStandaloneWindow (*content))
        windowKeeper = std::make_unique<WindowOnDisplayKeeper> (*this);

    negotiator.onDownscale = [this] { closeMenu(); };
    negotiator.onUnsettled = [this] { wakeChecks(); };

    startTimer (checkIntervalMs);
}

Surface::~Surface()
{
    // The timer stops first, so no fade or check runs while the menu and the watchers are being
    // taken down.
    stopTimer();
    closeMenuNow();
    content->removeComponentListener (this);
    removeMouseListener (&pointerWatch);

    if (tooltipWindow != nullptr)
        tooltipWindow->setLookAndFeel (nullptr);
}

// Moving between the wrapper's parts leaves one part after the next is already under the
// pointer, so the tooltip window stays while the pointer is anywhere inside.
void Surface::showTooltipsWhilePointerIsOver()
{
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    // Moving from a child to this counts as inside, so the tooltip window is neither destroyed nor
    // rebuilt on that move.
    const auto pointerInside = under != nullptr && (under == this || isParentOf (under));

    if (pointerInside && tooltipWindow == nullptr)
    {
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this);
        // The tip's card has rounded corners: the interface shows around them.
        tooltipWindow->setOpaque (false);
        tooltipWindow->setLookAndFeel (&tooltipLook);
    }
    else if (!pointerInside && tooltipWindow != nullptr)
    {
        tooltipWindow->setLookAndFeel (nullptr);
        tooltipWindow.reset();
    }
}

void Surface::resized()
{
    // An empty content would divide by zero below.
    if (contentWidth < 1 || contentHeight < 1)
        return;

    // The smaller ratio keeps the whole interface in view. For an 800×600 interface, a 1200×900
    // window gives 1.5. A 500×400 window gives min(0.625, 0.667) = 0.625, which is raised to 0.75.
    const auto scale = juce::jmax (smallestScale, juce::jmin ((float)getWidth() / (float)contentWidth,
                                                              (float)getHeight() / (float)contentHeight));
    const auto transform = juce::AffineTransform::scale (scale);

    stage.setBounds (0, 0, contentWidth, contentHeight);
    stage.setTransform (transform);
    // The button is placed 36 px from the right edge and 34 px from the bottom, in unscaled
    // coordinates. It gets the same transform, so it scales and stays in the corner with the
    // interface.
    resizeButton.setBounds (contentWidth - 36, contentHeight - 34, 28, 28);
    resizeButton.setTransform (transform);

    negotiator.surfaceResized();
}

void Surface::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // Whenever the menu box is moved or resized, it is pinned back beside the button.
    if (menuBoxRef != nullptr && &component == menuBoxRef.getComponent())
    {
        placeMenuBox();
        return;
    }

    if (&component != content.get() || !wasResized)
        return;

    // A call with the same size, such as a move or a repeat, changes nothing.
    if (component.getWidth() == contentWidth && component.getHeight() == contentHeight)
        return;

    contentWidth = component.getWidth();
    contentHeight = component.getHeight();
    // The rows and their fit were worked out for the old size, so the menu goes at once. The timer
    // restarts at the check period, even if a fade had it at 16 ms.
    closeMenuNow();
    startTimer (checkIntervalMs);
    negotiator.setContentSize ({contentWidth, contentHeight});
    resized();
}

void Surface::parentHierarchyChanged()
{
    negotiator.surfaceParentChanged();
}

void Surface::visibilityChanged()
{
    negotiator.surfaceVisibilityChanged();
}

//==============================================================================
void Surface::timerCallback()
{
    updateMenuFade();
    negotiator.check();

    // Nothing left to watch: every event that can change the size wakes the checks again.
    if (menuBoxRef == nullptr && negotiator.isHostSizeSettled())
        stopTimer();
}

// A running timer keeps its period: a menu fade runs faster than the checks.
void Surface::wakeChecks()
{
    if (!isTimerRunning())
        startTimer (checkIntervalMs);
}

//==============================================================================
void Surface::updateMenuFade()
{
    if (menuBoxRef == nullptr)
        return;

    // A hidden surface cannot fade anything, so the menu goes at once, with no fade.
    if (!isShowing())
    {
        closeMenuNow();
        startTimer (checkIntervalMs);
        return;
    }

    if (menuState == menuOpening || menuState == menuClosing)
    {
        // The fade is linear from the alpha it started at. For example, 125 ms into an opening
        // fade that started at 0.4 gives progress 0.5 and alpha 0.7.
        const auto progress = juce::jlimit (0.0, 1.0, (now() - fadeStartMs) / menuFadeMs);
        menuBoxRef->setAlpha (fadeFrom + (fadeTo - fadeFrom) * (float)progress);

        if (progress >= 1.0)
        {
            if (menuState == menuClosing)
                closeMenuNow();
            else
                menuState = menuOpen;

            // Once the fade ends, the timer returns to the slower check period.
            startTimer (checkIntervalMs);
        }
    }

    // Another component took the modal state from the box: the menu gives way.
    if (menuBoxRef != nullptr && menuState == menuOpen && !menuBoxRef->isCurrentlyModal())
        closeMenu();
}

void Surface::showMenu()
{
    // A second click on the button closes the menu it opened.
    if (menuState == menuOpening || menuState == menuOpen)
    {
        closeMenu();
        return;
    }

    // No menu opens while a size request is still pending with the negotiator.
    if (negotiator.getPendingPercent() != 0)
        return;

    if (auto* modal = juce::Component::getCurrentlyModalComponent();
        modal != nullptr && modal != menuBoxRef.getComponent())
        return;

    juce::Array<int> sizes;

    for (auto percent : detail::interfacePercents)
        if (fitsOnDisplay (percent))
            sizes.add (percent);

    // When no size fits, 75 alone is listed; its row is then disabled by the fit check below.
    if (sizes.isEmpty())
        sizes.add (75);

    // An existing box is reused only if it lists the same sizes in the same order.
    if (menuBoxRef == nullptr || !menuMatches (sizes))
        buildMenu (sizes);

    for (auto& row : menu->rows)
    {
        // The current mark and the enabled state are set again at each opening, because the scale
        // or the display may have changed since the last one.
        row->isCurrent = row->getPercent() == negotiator.getCurrentPercent();
        row->repaint();
        row->setEnabled (fitsOnDisplay (row->getPercent()));
    }

    auto& box = *menuBox;
    // closeMenu() turned clicks off for the fade-out, so reopening turns them back on.
    box.setInterceptsMouseClicks (true, true);
    box.setVisible (true);

    // Takes the keyboard focus only where the window would: with its shortcuts off it leaves the
    // host its keys.
    const auto takesFocus = content->getWantsKeyboardFocus();
    if (!takesFocus)
        Tovrin::ui::keepKeyboardFocusOffBelow (box);
    // A box reopened during its closing fade is still modal, because the modal state is left
    // asynchronously.
    if (!box.isCurrentlyModal (false))
        box.enterModalState (takesFocus);

    menuState = menuOpening;
    resizeButton.setMenuOpen (true);
    updateResizeButtonLook();

    // Starting from the current alpha lets a reopening during a fade-out continue smoothly from
    // where it was.
    fadeFrom = box.getAlpha();
    fadeTo = 1.0f;
    fadeStartMs = now();
    startTimer (fadeIntervalMs);
}

bool Surface::menuMatches (const juce::Array<int>& sizes) const
{
    if (menu == nullptr || (int)menu->rows.size() != sizes.size())
        return false;

    for (int i = 0; i < sizes.size(); ++i)
        if (menu->rows[(size_t)i]->getPercent() != sizes[i])
            return false;

    return true;
}

void Surface::buildMenu (const juce::Array<int>& sizes)
{
    // Any old box and menu go first, and the state returns to closed.
    closeMenuNow();

    auto newMenu = std::make_unique<Menu>();
    newMenu->setSize (Menu::width, Menu::heightForRows (sizes.size()));

    for (int i = 0; i < sizes.size(); ++i)
    {
        const auto percent = sizes[i];
        auto row = std::make_unique<Row> (percent, i == 0, i == sizes.size() - 1, font);
        row->setEnabled (fitsOnDisplay (percent));
        // Rows sit one below another: row i starts at padding + rowHeight × i.
        row->setBounds (0, Menu::padding + Menu::rowHeight * i, Menu::width, Menu::rowHeight);
        // The click holds only a SafePointer, so a click that arrives after the surface is gone
        // does nothing.
        row->onClick = [weakSurface = juce::Component::SafePointer<Surface> (this), percent]
        {
            if (weakSurface != nullptr)
                weakSurface->onSizeRowClicked (percent);
        };
        newMenu->addAndMakeVisible (*row);
        newMenu->rows.push_back (std::move (row));
    }

    menu = std::move (newMenu);

    menuBox = std::make_unique<MenuBox> (*this, *menu, resizeButton.getBounds(), content.get());
    // The rest of the class reads the box through menuBoxRef, which becomes null if the box is
    // deleted.
    menuBoxRef = menuBox.get();
    menuBox->setLookAndFeel (&menuLook);
    menuBox->setArrowSize (0.0f);
    menuBox->addComponentListener (this);
    placeMenuBox();
    // The box starts fully transparent; showMenu() makes it visible and fades it in.
    menuBox->setAlpha (0.0f);
}

void Surface::placeMenuBox()
{
    if (menuBoxRef == nullptr || menu == nullptr)
        return;

    const auto height = menu->getHeight();
    // The box sits 4 px to the left of the button, with its bottom 8 px above the interface's
    // bottom. With an 800-wide interface the button's x is 764, so the box starts at 760 minus the
    // menu width.
    menuBoxRef->setBounds (resizeButton.getX() - Menu::width - 4, contentHeight - height - 8, Menu::width,
                           height);
}

void Surface::closeMenu()
{
    // Closing twice, or while already closing, would restart the fade.
    if (menuBoxRef == nullptr || menuState == menuClosed || menuState == menuClosing)
        return;

    menuState = menuClosing;
    // Clicks are turned off at once, so the fading box cannot take clicks.
    menuBoxRef->setInterceptsMouseClicks (false, false);
    resizeButton.setMenuOpen (false);
    updateResizeButtonLook();

    fadeFrom = menuBoxRef->getAlpha();
    fadeTo = 0.0f;
    fadeStartMs = now();
    startTimer (fadeIntervalMs);

    // Leaving the modal state inside the click that closes the menu would let the click through
    // to whatever lies under it; leave it once the click has been handled.
    juce::MessageManager::callAsync (
        [weakSurface = juce::Component::SafePointer<Surface> (this)]
        {
            // If the menu was reopened before this ran, the state is no longer closing, and the
            // box keeps its modal state.
            if (weakSurface == nullptr || weakSurface->menuState != menuClosing)
                return;

            if (auto* box = weakSurface->menuBoxRef.getComponent())
                box->exitModalState (0);
        });
}

void Surface::closeMenuNow()
{
    // The listener and the look are detached before the box is deleted, so neither points at a
    // deleted box.
    if (auto* box = menuBoxRef.getComponent())
    {
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        box->exitModalState (0);
        box->setVisible (false);
    }

    menuBoxRef = nullptr;
    deleteSizeMenu();

    menuState = menuClosed;
    resizeButton.setMenuOpen (false);
    updateResizeButtonLook();
}

void Surface::deleteSizeMenu()
{
    // The box goes before the menu it was built around.
    menuBox.reset();
    menu.reset();
}

void Surface::updateResizeButtonLook()
{
    resizeButton.startHighlightFade();
    resizeButton.repaint();
}

void Surface::onSizeRowClicked (int percent)
{
    // A click on a row that is fading out is ignored.
    if (menuState != menuOpening && menuState != menuOpen)
        return;

    closeMenu();

    // The fit is checked again, and the chosen size is also stored.
    if (fitsOnDisplay (percent))
        setScale (percent, true);
}
} // namespace zixZavezuv
