/*
 * Paints a strip over the join of each of up to three pairs of sibling components that sit exactly
 * side by side. A pair with a null member, a gap or unequal rows is skipped.
 */
#include "ui/toolkit/JoinedUnderlay.h"

namespace zixZavezuv
{
juce::Rectangle<int> JoinedUnderlay::seamFor (const Pair& pair)
{
    if (pair.first == nullptr || pair.second == nullptr)
        return {};

    const auto a = pair.first->getBounds(), b = pair.second->getBounds();
    if (a.getRight() != b.getX() || a.getY() != b.getY() || a.getHeight() != b.getHeight())
        return {};
    // When a ends at x 100, the strip covers x 99 and 100, one pixel on each side of the join.
    return {a.getRight() - 1, a.getY(), 2, a.getHeight()};
}

void JoinedUnderlay::paint (juce::Graphics& g)
{
    g.setColour (fillColour);
    for (const auto& pair : pairs)
    {
        const auto seam = seamFor (pair);
        if (!seam.isEmpty())
            g.fillRect (seam);
    }
}
} // namespace zixZavezuv
