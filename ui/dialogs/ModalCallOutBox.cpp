#include "ui/dialogs/ModalCallOutBox.h"

#include "ui/toolkit/KeyboardFocus.h"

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

    // The box takes the keyboard focus only where its parent would: a plug-in window whose
    // shortcuts are off leaves the host its keys, also while a list or menu is open over it.
    const auto takesFocus = parent == nullptr || parent->getWantsKeyboardFocus();
    if (!takesFocus)
        Tovrin::ui::keepKeyboardFocusOffBelow (box);

    box.setVisible (true);
    box.enterModalState (takesFocus, owner);
    return box;
}

bool ModalCallOutBox::Box::keyPressed (const juce::KeyPress& key)
{
    return Tovrin::ui::isTypedIntoWindowOf (*this) && juce::CallOutBox::keyPressed (key);
}
} // namespace ZixDialog
