#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where a grown window goes, free of components so that it can be checked against exact numbers.
namespace zixZavezuv::detail
{
// The window's footprint moved, never resized, so that it lies inside the area. One larger than
// the area keeps its top-left corner inside, so that its title bar stays within reach.
juce::Rectangle<int> moveInsideArea (juce::Rectangle<int> footprint, juce::Rectangle<int> area) noexcept;

// Where a window that has grown from `boundsBefore` to `bounds` (its own area, without the frame
// that the windowing system draws around it) must stand so that the whole of it, frame included,
// lies inside the user area of the display that held it before it grew. The display is the one
// that overlapped it the most, as the interface size check chooses it. Unchanged when it fits or
// when there is no display.
juce::Rectangle<int> placeGrownWindow (juce::Rectangle<int> boundsBefore, juce::Rectangle<int> bounds,
                                       juce::BorderSize<int> frame,
                                       const juce::Array<juce::Displays::Display>& displays);
} // namespace zixZavezuv::detail
