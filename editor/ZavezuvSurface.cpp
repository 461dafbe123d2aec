#include "editor/ZavezuvSurface.h"

#include "editor/X11HostWindow.h"
#include "editor/ZavezuvSurfaceDetail.h"
#include "ui/toolkit/KeyboardFocus.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zixZavezuv
{
namespace
{
constexpr int checkIntervalMs = 200;
constexpr int fadeIntervalMs = 16;
constexpr double menuFadeMs = 250.0;
constexpr juce::uint32 requestTimeoutMs = 1500;
const char* const percentKey = "percent";

// The standalone window adds its own strip (the muted-input notice) below the editor, so its
// size never matches an interface size; there the editor's own size is what the window shows.
bool isInsideStandaloneWindow (const juce::Component& editor)
{
    if (auto* processorEditor = dynamic_cast<const juce::AudioProcessorEditor*> (&editor))
        return processorEditor->processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;

    return false;
}

// JUCE's LV2 wrapper puts its own window between the host's and the editor and resizes it to
// whatever the editor asks for, so only the host's window tells what the user sees.
bool isInsideLv2Wrapper (const juce::Component* editor)
{
    if (auto* processorEditor = dynamic_cast<const juce::AudioProcessorEditor*> (editor))
        return processorEditor->processor.wrapperType == juce::AudioProcessor::wrapperType_LV2;

    return false;
}
} // namespace

juce::PropertiesFile::Options makeScaleSettingsOptions (const Surface& surface)
{
    juce::PropertiesFile::Options options;
    options.applicationName = surface.getSettingsName();
    options.filenameSuffix = "settings";
    options.folderName = "Tovrin";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File getScaleSettingsFile (const juce::PropertiesFile::Options& options)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + "." + options.filenameSuffix);
}

Surface::Surface (std::unique_ptr<juce::Component> contentToShow, const juce::String& name,
                  const juce::Font& menuFont, SizeRequest sizeRequest)
    : content (contentToShow != nullptr ? std::move (contentToShow) : std::make_unique<juce::Component>()),
      settingsName ("Zavezuv-" + name), font (menuFont), onSizeRequest (std::move (sizeRequest))
{
    contentWidth = content->getWidth();
    contentHeight = content->getHeight();

    stage.setBounds (0, 0, contentWidth, contentHeight);
    addAndMakeVisible (stage);
    content->setTopLeftPosition (0, 0);
    stage.addAndMakeVisible (*content);
    content->addComponentListener (this);

    resizeButton.setWantsKeyboardFocus (false);
    resizeButton.onClick = [this] { showMenu(); };
    addAndMakeVisible (resizeButton);

    // The tip's card has rounded corners: the interface shows around them.
    tooltipWindow.setOpaque (false);
    tooltipWindow.setLookAndFeel (&tooltipLook);

    if (isInsideStandaloneWindow (*content))
        windowKeeper = std::make_unique<WindowOnDisplayKeeper> (*this);

    const auto options = makeScaleSettingsOptions (*this);
    const auto settingsFile = getScaleSettingsFile (options);

    if (detail::settingsFileIsSafeToRead (settingsFile))
    {
        juce::PropertiesFile settings (settingsFile, options);
        savedPercent = detail::storedPercentOr100 (settings);
    }

    hostWindowFactory = [this] (juce::ComponentPeer& peer) -> std::unique_ptr<HostWindow>
    {
        if (isInsideLv2Wrapper (getParentComponent()))
            return makeX11HostWindow (peer);

        return {};
    };

    startTimer (checkIntervalMs);
}

Surface::~Surface()
{
    stopTimer();
    closeMenuNow();
    content->removeComponentListener (this);
    tooltipWindow.setLookAndFeel (nullptr);
    watchTopLevel (nullptr);
}

juce::Point<int> Surface::getSizeForPercent (int percent) const noexcept
{
    return detail::sizeForPercent (percent, contentWidth, contentHeight);
}

void Surface::resized()
{
    if (contentWidth < 1 || contentHeight < 1)
        return;

    const auto scale =
        juce::jmin ((float)getWidth() / (float)contentWidth, (float)getHeight() / (float)contentHeight);
    const auto transform = juce::AffineTransform::scale (scale);

    stage.setBounds (0, 0, contentWidth, contentHeight);
    stage.setTransform (transform);
    resizeButton.setBounds (contentWidth - 36, contentHeight - 34, 28, 28);
    resizeButton.setTransform (transform);

    // A host that resizes the editor itself also makes JUCE rewrite the window's size hints.
    unsettle();
    declareHostSize();
}

void Surface::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component == watchedTopLevel.getComponent())
    {
        unsettle();
        return;
    }

    if (menuBoxRef != nullptr && &component == menuBoxRef.getComponent())
    {
        placeMenuBox();
        return;
    }

    if (&component != content.get() || !wasResized)
        return;

    if (component.getWidth() == contentWidth && component.getHeight() == contentHeight)
        return;

    contentWidth = component.getWidth();
    contentHeight = component.getHeight();
    closeMenuNow();
    startTimer (checkIntervalMs);

    const auto percent = pendingPercent != 0   ? pendingPercent
                         : currentPercent != 0 ? currentPercent
                                               : savedPercent;
    setScale (percent, persistPending);
    resized();
}

void Surface::parentHierarchyChanged()
{
    unsettle();
    refreshHostWindow();
}

void Surface::visibilityChanged()
{
    unsettle();
}

void Surface::setHostWindowFactory (HostWindowFactory factory)
{
    hostWindowFactory = std::move (factory);
    hostWindow.reset();
    hostWindowPeer = nullptr;
    unsettle();
    refreshHostWindow();
}

void Surface::refreshHostWindow()
{
    if (!peerChanged())
        return;

    auto* peer = getPeer();
    hostWindowPeer = peer;
    hostWindowHandle = peer != nullptr ? peer->getNativeHandle() : nullptr;
    hostWindow.reset();
    watchTopLevel (peer != nullptr ? &peer->getComponent() : nullptr);

    if (peer != nullptr && hostWindowFactory != nullptr)
        hostWindow = hostWindowFactory (*peer);

    if (hostWindow != nullptr)
        hostWindow->setChangeCallback (
            [weakSurface = juce::Component::SafePointer<Surface> (this)]
            {
                if (weakSurface != nullptr)
                    weakSurface->unsettle();
            });

    hostHintsPending = true;
    declareHostSize();
}

// JUCE tells no child when its window's peer goes away or is replaced, so the peer is compared
// (both are plain lookups, no trip to the window system).
bool Surface::peerChanged() const
{
    auto* peer = getPeer();
    return peer != hostWindowPeer || (peer != nullptr && peer->getNativeHandle() != hostWindowHandle);
}

void Surface::watchTopLevel (juce::Component* topLevel)
{
    if (topLevel == this)
        topLevel = nullptr;

    if (topLevel == watchedTopLevel.getComponent())
        return;

    if (auto* old = watchedTopLevel.getComponent())
        old->removeComponentListener (this);

    watchedTopLevel = topLevel;

    if (topLevel != nullptr)
        topLevel->addComponentListener (this);
}

// The host learns the size last asked for, in its window's pixels.
void Surface::declareHostSize()
{
    auto* editor = getParentComponent();

    if (hostWindow == nullptr || peerChanged() || hostWindowPeer == nullptr || editor == nullptr ||
        lastRequestedPercent == 0)
        return;

    const auto size = getSizeForPercent (lastRequestedPercent);
    const auto inPeer =
        hostWindowPeer->getComponent().getLocalArea (editor, juce::Rectangle<int> (size.x, size.y));
    const auto scale = hostWindowPeer->getPlatformScaleFactor();

    hostWindow->declareSize (
        {juce::roundToInt (inPeer.getWidth() * scale), juce::roundToInt (inPeer.getHeight() * scale)});
}

//==============================================================================
void Surface::setScale (int requestedPercent, bool persist)
{
    const auto taken = detail::choosePercent (requestedPercent, [this] (int p) { return fitsOnDisplay (p); });

    pendingPercent = taken;
    persistPending = persist;
    confirmedOnce = false;
    requestTimeMs = (juce::uint32)now();
    requestSize (taken);
}

void Surface::requestSize (int percent)
{
    const auto size = getSizeForPercent (percent);
    lastRequestedPercent = percent;
    requestedDuringCheck = true;
    unsettle();

    if (onSizeRequest != nullptr)
        onSizeRequest (size.x, size.y);

    // After the owner's resize: JUCE's wrapper rewrites the hints when it resizes its window.
    declareHostSize();
}

bool Surface::fitsOnDisplay (int percent) const
{
    if (!isShowing() || getPeer() == nullptr)
        return true;

    const auto screenBounds = getScreenBounds();

    if (screenBounds.isEmpty())
        return true;

    const auto* display =
        detail::chooseDisplay (juce::Desktop::getInstance().getDisplays().displays, screenBounds);

    if (display == nullptr)
        return true;

    const auto screenScale = getWidth() < 1 ? 1.0 : (double)screenBounds.getWidth() / (double)getWidth();
    return detail::fitsUserArea (display->userArea, percent, contentWidth, contentHeight, screenScale);
}

int Surface::detectHostScale() const
{
    auto* editor = getParentComponent();

    if (editor == nullptr)
        return 0;

    const auto hostSize = readHostSize();

    if (!hostSize.has_value())
        return 0;

    return detail::matchHostScale (*hostSize, {editor->getWidth(), editor->getHeight()}, contentWidth,
                                   contentHeight);
}

// The size of the window the host shows around the Editor, in the Editor's own coordinates.
std::optional<juce::Point<int>> Surface::readHostSize() const
{
    auto* editor = getParentComponent();
    auto* peer = getPeer();

    if (editor == nullptr || peer == nullptr)
        return {};

    // A window with no host window around it (on the desktop itself) is judged as any other.
    if (const auto shown = hostWindow != nullptr && !peerChanged() ? hostWindow->readShownSize()
                                                                   : std::nullopt;
        shown.has_value())
    {
        const auto scale = peer->getPlatformScaleFactor();
        const juce::Rectangle<float> inPeer (0.0f, 0.0f, (float)(shown->x / scale),
                                             (float)(shown->y / scale));
        const auto inEditor = editor->getLocalArea (&peer->getComponent(), inPeer);
        return juce::Point<int>{juce::roundToInt (inEditor.getWidth()),
                                juce::roundToInt (inEditor.getHeight())};
    }

    auto* host = editor->getParentComponent();

    if (host == nullptr)
        return {};

    const juce::Point<int> ownSize{editor->getWidth(), editor->getHeight()};

    if (isInsideStandaloneWindow (*editor))
        return ownSize;

    const auto hostArea = editor->getLocalArea (host, host->getLocalBounds());
    return juce::Point<int>{hostArea.getWidth(), hostArea.getHeight()};
}

int Surface::largestPercentWithin (juce::Point<int> area) const
{
    return detail::largestPercentWithin (area, contentWidth, contentHeight);
}

//==============================================================================
void Surface::timerCallback()
{
    updateMenuFade();
    updateHostSize();
}

void Surface::updateHostSize()
{
    // Nothing has happened since the host was seen to show the size: no need to ask the
    // window system (each look at whether the window is showing is a round trip to it).
    if (hostSizeSettled && !peerChanged())
        return;

    unsettle();

    if (!isShowing() || getPeer() == nullptr)
        return;

    refreshHostWindow();
    requestedDuringCheck = false;

    // JUCE writes the window's hints when it creates or resizes its window after ours.
    if (std::exchange (hostHintsPending, false))
        declareHostSize();

    const auto seen = detectHostScale();

    if (pendingPercent == 0)
    {
        if (seen != 0)
            currentPercent = seen;
        else if (answerHostResize())
            return;
    }
    else if (seen == pendingPercent)
    {
        // One look can catch a host in the middle of resizing; the size must hold for two.
        if (!std::exchange (confirmedOnce, true))
            return;

        confirmPendingSize (seen);
    }
    else
    {
        confirmedOnce = false;

        if ((juce::uint32)now() - requestTimeMs < requestTimeoutMs)
            return;

        giveUpPendingSize (seen);
    }

    downscaleIfNeeded();

    if (pendingPercent == 0 && !requestedDuringCheck)
        hostSizeSettled = true;
}

// A host that changed its window, or gave the Editor a size of its own (LV2's resize interface),
// gets the largest interface size its window holds whole. Nothing is asked when that is the size
// already asked for, so a host that keeps an odd size is not asked again and again.
bool Surface::answerHostResize()
{
    auto* editor = getParentComponent();

    if (hostWindow == nullptr || editor == nullptr || lastRequestedPercent == 0)
        return false;

    const auto hostSize = readHostSize();

    if (!hostSize.has_value())
        return false;

    const auto fitting = detail::choosePercent (largestPercentWithin (*hostSize),
                                                [this] (int p) { return fitsOnDisplay (p); });

    if (fitting == lastRequestedPercent)
    {
        if (juce::Point<int>{editor->getWidth(), editor->getHeight()} == getSizeForPercent (fitting))
            return false;

        requestSize (fitting);
        return true;
    }

    setScale (fitting, false);
    return true;
}

void Surface::confirmPendingSize (int percent)
{
    currentPercent = savedPercent = percent;
    pendingPercent = 0;

    if (persistPending)
        storePercent (currentPercent);

    persistPending = false;
}

void Surface::giveUpPendingSize (int seenPercent)
{
    pendingPercent = 0;
    persistPending = false;

    if (seenPercent != 0)
    {
        currentPercent = seenPercent;
        requestSize (seenPercent);
        return;
    }

    // Where the host's own window is known, the editor takes the largest size it holds whole:
    // never cut off by a window that stayed smaller, never floating in one that stayed larger.
    if (hostWindow != nullptr)
    {
        if (const auto hostSize = readHostSize())
        {
            requestSize (detail::choosePercent (largestPercentWithin (*hostSize),
                                                [this] (int p) { return fitsOnDisplay (p); }));
            return;
        }
    }

    if (currentPercent != 0)
        requestSize (currentPercent);
}

void Surface::downscaleIfNeeded()
{
    if (currentPercent > 75 && !fitsOnDisplay (currentPercent))
    {
        // Ask once; a host that refuses the smaller size is not asked again and again.
        if (!downscaleLatched)
        {
            downscaleLatched = true;
            closeMenu();
            setScale (currentPercent, false);
        }

        return;
    }

    if (currentPercent != 0)
        downscaleLatched = false;
}

void Surface::storePercent (int percent)
{
    const auto options = makeScaleSettingsOptions (*this);
    const auto settingsFile = getScaleSettingsFile (options);

    // A file the reader must not open holds nothing usable: a fresh one takes its place.
    if (!detail::settingsFileIsSafeToRead (settingsFile))
        settingsFile.deleteFile();

    juce::PropertiesFile settings (settingsFile, options);
    settings.setValue (percentKey, percent);
    // Leaving scope saves at once, and only when the value changed.
}

//==============================================================================
void Surface::updateMenuFade()
{
    if (menuBoxRef == nullptr)
        return;

    if (!isShowing())
    {
        closeMenuNow();
        startTimer (checkIntervalMs);
        return;
    }

    if (menuState == menuOpening || menuState == menuClosing)
    {
        const auto progress = juce::jlimit (0.0, 1.0, (now() - fadeStartMs) / menuFadeMs);
        menuBoxRef->setAlpha (fadeFrom + (fadeTo - fadeFrom) * (float)progress);

        if (progress >= 1.0)
        {
            if (menuState == menuClosing)
                closeMenuNow();
            else
                menuState = menuOpen;

            startTimer (checkIntervalMs);
        }
    }

    // Another component took the modal state from the box: the menu gives way.
    if (menuBoxRef != nullptr && menuState == menuOpen && !menuBoxRef->isCurrentlyModal())
        closeMenu();
}

void Surface::showMenu()
{
    if (menuState == menuOpening || menuState == menuOpen)
    {
        closeMenu();
        return;
    }

    if (pendingPercent != 0)
        return;

    if (auto* modal = juce::Component::getCurrentlyModalComponent();
        modal != nullptr && modal != menuBoxRef.getComponent())
        return;

    juce::Array<int> sizes;

    for (auto percent : detail::interfacePercents)
        if (fitsOnDisplay (percent))
            sizes.add (percent);

    if (sizes.isEmpty())
        sizes.add (75);

    if (menuBoxRef == nullptr || !menuMatches (sizes))
        buildMenu (sizes);

    for (auto& row : menu->rows)
    {
        row->isCurrent = row->getPercent() == currentPercent;
        row->repaint();
        row->setEnabled (fitsOnDisplay (row->getPercent()));
    }

    auto& box = *menuBox;
    box.setInterceptsMouseClicks (true, true);
    box.setVisible (true);

    // Takes the keyboard focus only where the window would: with its shortcuts off it leaves the
    // host its keys.
    const auto takesFocus = content->getWantsKeyboardFocus();
    if (!takesFocus)
        Tovrin::ui::keepKeyboardFocusOffBelow (box);
    if (!box.isCurrentlyModal (false))
        box.enterModalState (takesFocus);

    menuState = menuOpening;
    resizeButton.setMenuOpen (true);
    updateResizeButtonLook();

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
    closeMenuNow();

    auto newMenu = std::make_unique<Menu>();
    newMenu->setSize (Menu::width, Menu::heightForRows (sizes.size()));

    for (int i = 0; i < sizes.size(); ++i)
    {
        const auto percent = sizes[i];
        auto row = std::make_unique<Row> (percent, i == 0, i == sizes.size() - 1, font);
        row->setEnabled (fitsOnDisplay (percent));
        row->setBounds (0, Menu::padding + Menu::rowHeight * i, Menu::width, Menu::rowHeight);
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
    menuBoxRef = menuBox.get();
    menuBox->setLookAndFeel (&menuLook);
    menuBox->setArrowSize (0.0f);
    menuBox->addComponentListener (this);
    placeMenuBox();
    menuBox->setAlpha (0.0f);
}

void Surface::placeMenuBox()
{
    if (menuBoxRef == nullptr || menu == nullptr)
        return;

    const auto height = menu->getHeight();
    menuBoxRef->setBounds (resizeButton.getX() - Menu::width - 4, contentHeight - height - 8, Menu::width,
                           height);
}

void Surface::closeMenu()
{
    if (menuBoxRef == nullptr || menuState == menuClosed || menuState == menuClosing)
        return;

    menuState = menuClosing;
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
            if (weakSurface == nullptr || weakSurface->menuState != menuClosing)
                return;

            if (auto* box = weakSurface->menuBoxRef.getComponent())
                box->exitModalState (0);
        });
}

void Surface::closeMenuNow()
{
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
    if (menuState != menuOpening && menuState != menuOpen)
        return;

    closeMenu();

    if (fitsOnDisplay (percent))
        setScale (percent, true);
}
} // namespace zixZavezuv
