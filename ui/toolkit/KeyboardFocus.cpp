/*
 * Finds a key's window from the focused component, or from the peer's system focus when no
 * component has focus, and recursively clears the wants-focus flag on everything below a root.
 */
#include "ui/toolkit/KeyboardFocus.h"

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

void keepKeyboardFocusOffBelow (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        // The walk stops at a text field, so that field's own children keep their flags as well.
        if (dynamic_cast<juce::TextEditor*> (child) != nullptr)
            continue;
        child->setWantsKeyboardFocus (false);
        keepKeyboardFocusOffBelow (*child);
    }
}
} // namespace Tovrin::ui
