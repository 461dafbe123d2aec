#include "editor/SizeNegotiator.h"

#include "editor/X11HostWindow.h"
#include "editor/ZavezuvSurfaceDetail.h"
#include "state/AtomicFileWriter.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zixZavezuv
{
namespace
{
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

juce::PropertiesFile::Options makeScaleSettingsOptions (const juce::String& settingsName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = settingsName;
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

SizeNegotiator::SizeNegotiator (juce::Component& surfaceToJudge, const juce::String& name,
                                juce::Point<int> contentSize, SizeRequest sizeRequest, Clock clockToUse)
    : surface (surfaceToJudge), settingsName (name), onSizeRequest (std::move (sizeRequest)),
      clock (std::move (clockToUse)), contentWidth (contentSize.x), contentHeight (contentSize.y)
{
    const auto options = makeScaleSettingsOptions (settingsName);
    const auto settingsFile = getScaleSettingsFile (options);

    if (detail::settingsFileIsSafeToRead (settingsFile))
    {
        juce::PropertiesFile settings (settingsFile, options);
        savedPercent = detail::storedPercentOr100 (settings);
    }

    hostWindowFactory = [this] (juce::ComponentPeer& peer) -> std::unique_ptr<HostWindow>
    {
        if (isInsideLv2Wrapper (surface.getParentComponent()))
            return makeX11HostWindow (peer);

        return {};
    };
}

SizeNegotiator::~SizeNegotiator()
{
    watchTopLevel (nullptr);
}

juce::Point<int> SizeNegotiator::getSizeForPercent (int percent) const noexcept
{
    return detail::sizeForPercent (percent, contentWidth, contentHeight);
}

void SizeNegotiator::setContentSize (juce::Point<int> size)
{
    contentWidth = size.x;
    contentHeight = size.y;

    const auto percent = pendingPercent != 0   ? pendingPercent
                         : currentPercent != 0 ? currentPercent
                                               : savedPercent;
    setScale (percent, persistPending);
}

// A host that resizes the editor itself also makes JUCE rewrite the window's size hints.
void SizeNegotiator::surfaceResized()
{
    unsettle();
    declareHostSize();
}

void SizeNegotiator::surfaceParentChanged()
{
    unsettle();
    refreshHostWindow();
}

void SizeNegotiator::surfaceVisibilityChanged()
{
    unsettle();
}

void SizeNegotiator::unsettle()
{
    hostSizeSettled = false;

    if (onUnsettled != nullptr)
        onUnsettled();
}

void SizeNegotiator::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == watchedTopLevel.getComponent())
        unsettle();
}

void SizeNegotiator::setHostWindowFactory (HostWindowFactory factory)
{
    hostWindowFactory = std::move (factory);
    hostWindow.reset();
    hostWindowPeer = nullptr;
    unsettle();
    refreshHostWindow();
}

void SizeNegotiator::refreshHostWindow()
{
    if (!peerChanged())
        return;

    auto* peer = surface.getPeer();
    hostWindowPeer = peer;
    hostWindowHandle = peer != nullptr ? peer->getNativeHandle() : nullptr;
    hostWindow.reset();
    watchTopLevel (peer != nullptr ? &peer->getComponent() : nullptr);

    if (peer != nullptr && hostWindowFactory != nullptr)
        hostWindow = hostWindowFactory (*peer);

    if (hostWindow != nullptr)
        hostWindow->setChangeCallback ([this] { unsettle(); });

    hostHintsPending = true;
    declareHostSize();
}

// JUCE tells no child when its window's peer goes away or is replaced, so the peer is compared
// (both are plain lookups, no trip to the window system).
bool SizeNegotiator::peerChanged() const
{
    auto* peer = surface.getPeer();
    return peer != hostWindowPeer || (peer != nullptr && peer->getNativeHandle() != hostWindowHandle);
}

void SizeNegotiator::watchTopLevel (juce::Component* topLevel)
{
    if (topLevel == &surface)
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
void SizeNegotiator::declareHostSize()
{
    auto* editor = surface.getParentComponent();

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
void SizeNegotiator::setScale (int requestedPercent, bool persist)
{
    const auto taken = detail::choosePercent (requestedPercent, [this] (int p) { return fitsOnDisplay (p); });

    pendingPercent = taken;
    persistPending = persist;

    if (persist)
        persistSettledSize = false;

    confirmedOnce = false;
    requestTimeMs = (juce::uint32)now();
    requestSize (taken);
}

void SizeNegotiator::requestSize (int percent)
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

bool SizeNegotiator::fitsOnDisplay (int percent) const
{
    if (!surface.isShowing() || surface.getPeer() == nullptr)
        return true;

    const auto screenBounds = surface.getScreenBounds();

    if (screenBounds.isEmpty())
        return true;

    const auto* display =
        detail::chooseDisplay (juce::Desktop::getInstance().getDisplays().displays, screenBounds);

    if (display == nullptr)
        return true;

    const auto screenScale =
        surface.getWidth() < 1 ? 1.0 : (double)screenBounds.getWidth() / (double)surface.getWidth();
    return detail::fitsUserArea (display->userArea, percent, contentWidth, contentHeight, screenScale);
}

int SizeNegotiator::detectHostScale() const
{
    auto* editor = surface.getParentComponent();

    if (editor == nullptr)
        return 0;

    const auto hostSize = readHostSize();

    if (!hostSize.has_value())
        return 0;

    return detail::matchHostScale (*hostSize, {editor->getWidth(), editor->getHeight()}, contentWidth,
                                   contentHeight);
}

// The size of the window the host shows around the Editor, in the Editor's own coordinates.
std::optional<juce::Point<int>> SizeNegotiator::readHostSize() const
{
    auto* editor = surface.getParentComponent();
    auto* peer = surface.getPeer();

    if (editor == nullptr || peer == nullptr)
        return {};

    // A window with no host window around it (on the desktop itself) is judged as any other.
    if (const auto shown =
            hostWindow != nullptr && !peerChanged() ? hostWindow->readShownSize() : std::nullopt;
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

int SizeNegotiator::largestPercentWithin (juce::Point<int> area) const
{
    return detail::largestPercentWithin (area, contentWidth, contentHeight);
}

//==============================================================================
void SizeNegotiator::check()
{
    // Nothing has happened since the host was seen to show the size: no need to ask the
    // window system (each look at whether the window is showing is a round trip to it).
    if (hostSizeSettled && !peerChanged())
        return;

    unsettle();

    if (!surface.isShowing() || surface.getPeer() == nullptr)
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
    {
        storeSettledSizeIfPicked();
        hostSizeSettled = true;
    }
}

// What is stored after a pick is what the window shows in the end: a host that will not go below
// the size it opened at, or that jumps to another size, has the last word.
void SizeNegotiator::storeSettledSizeIfPicked()
{
    if (!std::exchange (persistSettledSize, false) || currentPercent == 0)
        return;

    savedPercent = currentPercent;
    storePercent (currentPercent);
}

// A host that changed its window, or gave the Editor a size of its own (LV2's resize interface),
// gets the largest interface size its window holds whole, asked for once for each size of the
// host's window. A host that keeps its window (a tile smaller than the smallest size, where the
// host lays the editor out to the tile) is then left alone: the interface stays at the size
// asked for, shown from the window's top-left corner.
bool SizeNegotiator::answerHostResize()
{
    auto* editor = surface.getParentComponent();

    if (hostWindow == nullptr || editor == nullptr || lastRequestedPercent == 0)
        return false;

    const auto hostSize = readHostSize();

    if (!hostSize.has_value())
        return false;

    const auto fitting = detail::choosePercent (largestPercentWithin (*hostSize),
                                                [this] (int p) { return fitsOnDisplay (p); });

    if (fitting == lastRequestedPercent && answeredHostSize == hostSize)
    {
        currentPercent = fitting;
        return false;
    }

    answeredHostSize = hostSize;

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

void SizeNegotiator::confirmPendingSize (int percent)
{
    currentPercent = savedPercent = percent;
    pendingPercent = 0;

    if (persistPending)
        storePercent (currentPercent);

    persistPending = false;
}

void SizeNegotiator::giveUpPendingSize (int seenPercent)
{
    pendingPercent = 0;
    persistSettledSize = persistSettledSize || persistPending;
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
            answeredHostSize = hostSize;
            requestSize (detail::choosePercent (largestPercentWithin (*hostSize),
                                                [this] (int p) { return fitsOnDisplay (p); }));
            return;
        }
    }

    if (currentPercent != 0)
        requestSize (currentPercent);
}

void SizeNegotiator::downscaleIfNeeded()
{
    if (currentPercent > 75 && !fitsOnDisplay (currentPercent))
    {
        // Ask once; a host that refuses the smaller size is not asked again and again.
        if (!downscaleLatched)
        {
            downscaleLatched = true;

            if (onDownscale != nullptr)
                onDownscale();

            setScale (currentPercent, false);
        }

        return;
    }

    if (currentPercent != 0)
        downscaleLatched = false;
}

void SizeNegotiator::storePercent (int percent)
{
    // JUCE's PropertiesFile only reads here: its own save renames a file that was written short
    // (a full disk) over the good one. The file, in JUCE's properties format, goes through the
    // product's writer instead.
    auto options = makeScaleSettingsOptions (settingsName);
    options.doNotSave = true;
    const auto settingsFile = getScaleSettingsFile (options);

    // A file the reader must not open holds nothing usable: a fresh one takes its place.
    juce::PropertySet values (options.ignoreCaseOfKeyNames);
    if (detail::settingsFileIsSafeToRead (settingsFile))
        values.addAllPropertiesFrom (juce::PropertiesFile (settingsFile, options));

    // Written only when the value changed.
    if (values.containsKey (percentKey) && values.getValue (percentKey) == juce::String (percent))
        return;
    values.setValue (percentKey, percent);

    if (settingsFile.isDirectory() || !settingsFile.getParentDirectory().createDirectory())
        return;
    AtomicFileWriter::write (settingsFile, *values.createXml ("PROPERTIES"));
}
} // namespace zixZavezuv
