#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The arithmetic of the scalable wrapper, free of components so that it can be checked
// against exact numbers.
namespace zixZavezuv::detail
{
inline constexpr std::array<int, 4> interfacePercents{75, 100, 150, 200};

bool isInterfacePercent (int percent) noexcept;

// Size in pixels of the interface at the given scale, in integer arithmetic.
juce::Point<int> sizeForPercent (int percent, int contentWidth, int contentHeight) noexcept;

// The largest allowed size not above the request that fits; 75 whether it fits or not. Any
// other request gives 100 when it fits, else 75.
int choosePercent (int requested, const std::function<bool (int)>& fits);

// The display that overlaps the given screen area the most; on equal overlap the later one
// wins, so with no overlap at all it is the last. Null only for an empty list.
const juce::Displays::Display* chooseDisplay (const juce::Array<juce::Displays::Display>& displays,
                                              juce::Rectangle<int> screenBounds);

// Leaves room for window decorations and docks around the interface. `screenScale` is the
// interface's size on the screen per unit of its own size.
bool fitsUserArea (juce::Rectangle<int> userArea, int percent, int contentWidth, int contentHeight,
                   double screenScale);

// The allowed size the host shows, or 0. The host may be a pixel off in either direction
// after rounding its own scale, the wrapper's own size must match exactly.
int matchHostScale (juce::Point<int> hostSize, juce::Point<int> ownSize, int contentWidth, int contentHeight);

// The largest allowed size that a window of the given size holds whole (within the pixel a host
// may be off), or 75 when none does.
int largestPercentWithin (juce::Point<int> area, int contentWidth, int contentHeight) noexcept;

// The interface size read from the settings: an allowed size, or 100 for anything else.
int storedPercentOr100 (const juce::PropertySet& settings);

// Our settings files hold one value; anything larger is not ours.
inline constexpr juce::int64 maxSettingsFileBytes = 64 * 1024;

// Whether JUCE's settings reader may be given this file. Its XML parser expands entities without
// limit, so a file our XML screen refuses (a DTD, deep nesting) or an oversized one is never
// read: it would hang the window's opening. A missing file is fine: there is nothing to read.
bool settingsFileIsSafeToRead (const juce::File& file);
} // namespace zixZavezuv::detail
