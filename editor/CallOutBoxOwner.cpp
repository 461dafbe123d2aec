/*
 * Creates a heap owner holding the call-out content and a box built over it, sets the box's look,
 * arrow and position, shows it, and hands the owner to JUCE's modal manager.
 */
#include "editor/CallOutBoxOwner.h"

// Members are built in declaration order, so content exists before box is constructed over it.
CallOutBoxOwner::CallOutBoxOwner (std::unique_ptr<juce::Component> ownedContent, juce::Rectangle<int> area,
                                  juce::Component& parent)
    : content (std::move (ownedContent)), box (*content, area, &parent)
{
}

juce::CallOutBox& CallOutBoxOwner::launch (std::unique_ptr<juce::Component> content,
                                           juce::Rectangle<int> area, juce::Component& parent,
                                           juce::LookAndFeel* look, float arrowSize)
{
    jassert (content != nullptr);
    auto* owner = new CallOutBoxOwner (std::move (content), area, parent);
    auto& box = owner->box;

    if (look != nullptr)
        box.setLookAndFeel (look);
    box.setArrowSize (arrowSize);
    box.updatePosition (area, parent.getLocalBounds());
    box.resized();

    box.setVisible (true);
    // The modal manager takes the owner and deletes it when the box leaves its modal state.
    box.enterModalState (true, owner);
    return box;
}
