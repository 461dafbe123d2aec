/*
 * Decides whether a key came from the component's own window. It compares the focused component
 * with that window, and falls back to the peer's system focus when nothing holds focus.
 */
#include "ui/toolkit/KeyOrigin.h"

namespace Tovrin::ui
{
bool isTypedIntoWindowOf (const juce::Component& component)
{
    auto* window = component.getTopLevelComponent();
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        return focused == window || window->isParentOf (focused);

    auto* peer = component.getPeer();
    return peer == nullptr || peer->isFocused();
}
} // namespace Tovrin::ui
