#include "editor/AaxGestureShield.h"

#include "editor/AaxParameterHitTest.h"
#include "ui/toolkit/Palette.h"

namespace zixAaxAutomation
{
namespace
{
using Keys = juce::ModifierKeys;

// The keys and buttons the hit test looks at, and the only combination it accepts.
constexpr int hitTestMask = Keys::shiftModifier | pickModifiers | Keys::allMouseButtonModifiers;
constexpr int hitTestWanted = pickModifiers | Keys::leftButtonModifier;

// At the press the keys must be exactly the pick keys with no other button, and the event's
// own buttons exactly the left one.
constexpr int pressKeysMask =
    Keys::shiftModifier | pickModifiers | Keys::rightButtonModifier | Keys::middleButtonModifier;

bool isModalComponentActive()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

bool liesInTextField (juce::Component* component, const juce::Component& editor)
{
    for (; component != nullptr && component != &editor; component = component->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (component) != nullptr)
            return true;
    return false;
}

AutomationHit checkParameterIndex (const juce::AudioProcessor& processor, int index)
{
    const auto& parameters = processor.getParameters();
    if ((unsigned int)index < (unsigned int)parameters.size())
        return {true, parameters[index]->isAutomatable() ? index : -1};
    return {true, -1};
}
} // namespace

Editor::GestureShield::GestureShield (Editor& ownerEditor) : owner (ownerEditor)
{
    // Invisible to the eye, the keyboard and screen readers alike.
    setOpaque (false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setAccessible (false);
    owner.addComponentListener (this);
}

Editor::GestureShield::~GestureShield()
{
    owner.removeComponentListener (this);
}

bool Editor::GestureShield::hitTest (int x, int y)
{
    if (lookupInProgress)
        return false;
    if ((Keys::currentModifiers.getRawFlags() & hitTestMask) != hitTestWanted)
        return false;
    if (isModalComponentActive())
        return false;
    return findAutomationParameterAt (*this, {x, y}).found;
}

void Editor::GestureShield::mouseDown (const juce::MouseEvent& e)
{
    lastParameterIndex = -1;
    const bool pickKeysHeld = (Keys::currentModifiers.getRawFlags() & pressKeysMask) == pickModifiers;
    const bool leftButtonOnly =
        (e.mods.getRawFlags() & Keys::allMouseButtonModifiers) == Keys::leftButtonModifier;
    if (pickKeysHeld && leftButtonOnly)
        lastParameterIndex = findAutomationParameterAt (*this, e.getPosition()).index;
    // Consumed either way: nothing below sees a press that reached the shield.
}

void Editor::GestureShield::componentMovedOrResized (juce::Component& component, bool, bool)
{
    setBounds (0, 0, component.getWidth(), component.getHeight());
}

void Editor::GestureShield::componentChildrenChanged (juce::Component&)
{
    // toFront reorders the editor's children, which calls this again.
    if (restacking)
        return;
    const juce::ScopedValueSetter<bool> guard (restacking, true);
    toFront (false);
}

AutomationHit findAutomationParameterAt (Editor::GestureShield& shield, juce::Point<int> point)
{
    // The shield declines every point meanwhile, so the lookup finds what lies below it.
    const juce::ScopedValueSetter<bool> declining (shield.lookupInProgress, true);

    auto& editor = shield.owner;
    auto* const hit = editor.getComponentAt (editor.getLocalPoint (&shield, point));
    if (hit == nullptr || hit == &editor || liesInTextField (hit, editor))
        return {};

    for (auto* component = hit; component != nullptr && component != &editor;
         component = component->getParentComponent())
    {
        // isEnabled is false when the component or any of its parents is disabled.
        if (!component->isEnabled())
            return {};

        if (auto* mapper = dynamic_cast<ParameterHitTest*> (component))
            return checkParameterIndex (editor.processor,
                                        mapper->parameterIndexAt (component->getLocalPoint (&shield, point)));

        if (const auto* tag = component->getProperties().getVarPointer (automationParameterId))
            return checkParameterIndex (editor.processor, (int)*tag);
    }
    return {};
}
} // namespace zixAaxAutomation
