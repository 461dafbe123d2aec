#include "ui/dialogs/ModalCallOutBox.h"

#include "ui/toolkit/KeyOrigin.h"

namespace ZixDialog
{
ModalCallOutBox::ModalCallOutBox (std::unique_ptr<juce::Component> c, juce::Rectangle<int> area,
                                  juce::Component* parent)
    : content (std::move (c)), callout (*content, area, parent)
{
}

juce::CallOutBox& ModalCallOutBox::launch (std::unique_ptr<juce::Component> content,
                                           juce::Rectangle<int> area, juce::Component* parent,
                                           const std::function<void (juce::CallOutBox&)>& prepare)
{
    jassert (content != nullptr);
    // The modal manager owns the callback, and with it box and content, from enterModalState on.
    auto* owner = new ModalCallOutBox (std::move (content), area, parent);
    auto& box = owner->callout;
    if (prepare)
        prepare (box);
    box.setVisible (true);
    box.enterModalState (true, owner);
    return box;
}

bool ModalCallOutBox::Box::keyPressed (const juce::KeyPress& key)
{
    return Tovrin::ui::isTypedIntoWindowOf (*this) && juce::CallOutBox::keyPressed (key);
}
} // namespace ZixDialog
