#pragma once

#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/ModalHostStack.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace DialogTestSupport
{
// Longer than a fade (250 ms) by a wide margin, for slow sanitizer runs.
constexpr int afterFadeMs = 700;

inline void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Pumps until the condition holds or the time is up; true when it holds.
template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pump (5);
    }
    return true;
}

// A plain dark parent of the editor's natural size.
struct PlainParent : juce::Component
{
    PlainParent() { setSize (896, 528); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF202024)); }
};

// A parent that keeps a modal stack, as the editor does, recording what it was told.
struct StackingParent : PlainParent, ZixDialog::ModalHostStack
{
    void pushModalHost (juce::Component* host) override { pushed.push_back (host); }
    void popModalHost (juce::Component* host) override { popped.push_back (host); }

    std::vector<juce::Component*> pushed, popped;
};

inline std::vector<ZixDialog::EmbeddedDialogHost*> hostsOver (juce::Component& parent)
{
    std::vector<ZixDialog::EmbeddedDialogHost*> hosts;
    for (auto* child : parent.getChildren())
        if (auto* host = dynamic_cast<ZixDialog::EmbeddedDialogHost*> (child))
            hosts.push_back (host);
    return hosts;
}

inline ZixDialog::EmbeddedDialogHost* topHost (juce::Component& parent)
{
    const auto hosts = hostsOver (parent);
    return hosts.empty() ? nullptr : hosts.back();
}

// A click as JUCE delivers a button's keyboard or programmatic click: through the message loop,
// and only when the button is enabled.
inline void click (juce::Button& button)
{
    button.triggerClick();
    pump (30);
}

// A window on the desktop, mapped, so that keyboard focus works (focus needs a mapped window).
struct DesktopWindow
{
    explicit DesktopWindow (juce::Component& c) : component (c)
    {
        component.setOpaque (true);
        component.setWantsKeyboardFocus (true);
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
        mapped = pumpUntil (
            [this]
            {
                component.grabKeyboardFocus();
                return component.hasKeyboardFocus (false);
            });
        // Each try above leaves focus events queued; a late one would hand the focus back to
        // the window's top component, so let them all arrive first.
        pump (250);
        component.grabKeyboardFocus();
        mapped = mapped && component.hasKeyboardFocus (false);
    }
    ~DesktopWindow() { component.removeFromDesktop(); }

    // The key as the window delivers it: to the focused component first, then up its parents.
    bool press (const juce::KeyPress& key) { return component.getPeer()->handleKeyPress (key); }

    juce::Component& component;
    bool mapped = false;
};
} // namespace DialogTestSupport
