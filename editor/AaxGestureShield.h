#pragma once

#include "editor/AaxAutomationEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zixAaxAutomation
{
// JUCE has a Command flag of its own only on macOS; on Linux and Windows commandModifier is
// ctrlModifier, so there "Control and Command" is Control alone. Alt is never examined.
inline constexpr int pickModifiers = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::commandModifier;

// What lies under a point of the shield: found is true when the point is over a control that
// maps to a parameter; index is that parameter, or -1 when it is out of range or not automatable.
struct AutomationHit
{
    bool found = false;
    int index = -1;
};

// The transparent layer over the whole editor, kept its front-most child. It declines every
// point (so clicks reach the controls below) except a left press with exactly Control and
// Command held over a control that maps to a parameter, while no modal component is up.
class Editor::GestureShield : public juce::Component, private juce::ComponentListener
{
public:
    explicit GestureShield (Editor& ownerEditor);
    ~GestureShield() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    bool hitTest (int x, int y) override;

    // The parameter found by the latest qualifying press, -1 when none.
    int getLastParameterIndex() const noexcept { return lastParameterIndex; }
    Editor& getOwner() const noexcept { return owner; }

private:
    friend AutomationHit findAutomationParameterAt (GestureShield& shield, juce::Point<int> point);

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentChildrenChanged (juce::Component& component) override;

    int lastParameterIndex = -1;
    Editor& owner;
    bool lookupInProgress = false;
    bool restacking = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureShield)
};

// Looks through the shield (which declines meanwhile) for the control under a point in the
// shield's coordinates: text fields and disabled controls are never found.
AutomationHit findAutomationParameterAt (Editor::GestureShield& shield, juce::Point<int> point);
} // namespace zixAaxAutomation
