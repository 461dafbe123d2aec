#pragma once

namespace juce
{
class Component;
}

namespace ZixDialog
{
// A parent that keeps the dialog hosts shown over it on a stack, to size, focus and restack
// them (the plug-in editor). The factory pushes a host once it is shown and pops it when its
// fade-out has ended; a parent without this interface gets its dialogs all the same.
class ModalHostStack
{
public:
    virtual ~ModalHostStack() = default;

    virtual void pushModalHost (juce::Component* host) = 0;
    virtual void popModalHost (juce::Component* host) = 0;
};
} // namespace ZixDialog
