/*
 * Computes where a grown window must move so that its footprint (its bounds plus the frame) fits
 * the user area of the display it stood on, without resizing it.
 */
#include "editor/WindowOnDisplayKeeperDetail.h"

#include "editor/ZavezuvSurfaceDetail.h"

namespace zixZavezuv::detail
{
namespace
{
int moveSpanInside (int start, int length, int areaStart, int areaEnd) noexcept
{
    // A span that overruns the end is pulled back to end there, then a start before areaStart is
    // pushed to it. A span longer than the area therefore starts at areaStart. For example, start
    // 900 and length 300 in 0..1000 give 700.
    if (start + length > areaEnd)
        start = areaEnd - length;

    return juce::jmax (start, areaStart);
}
} // namespace

juce::Rectangle<int> moveInsideArea (juce::Rectangle<int> footprint, juce::Rectangle<int> area) noexcept
{
    return footprint.withPosition (
        moveSpanInside (footprint.getX(), footprint.getWidth(), area.getX(), area.getRight()),
        moveSpanInside (footprint.getY(), footprint.getHeight(), area.getY(), area.getBottom()));
}

juce::Rectangle<int> placeGrownWindow (juce::Rectangle<int> boundsBefore, juce::Rectangle<int> bounds,
                                       juce::BorderSize<int> frame,
                                       const juce::Array<juce::Displays::Display>& displays)
{
    // Growing can spread the window over a neighbouring display; it belongs where it stood.
    const auto* display =
        chooseDisplay (displays, frame.addedTo (boundsBefore.isEmpty() ? bounds : boundsBefore));

    if (display == nullptr)
        return bounds;

    const auto footprint = frame.addedTo (bounds);
    const auto placed = moveInsideArea (footprint, display->userArea);
    // The shift applied to the footprint is applied to the bare bounds, so the frame also ends up
    // inside the area.
    return bounds + (placed.getPosition() - footprint.getPosition());
}
} // namespace zixZavezuv::detail
