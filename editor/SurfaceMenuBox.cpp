#include "editor/SurfaceMenuBox.h"

#include "editor/ZavezuvSurface.h"
#include "ui/toolkit/KeyboardFocus.h"

namespace zixZavezuv::surfaceParts
{
MenuBox::MenuBox (Surface& owner, juce::Component& menu, juce::Rectangle<int> pointTo,
                  juce::Component* parent)
    : juce::CallOutBox (menu, pointTo, parent), surface (owner)
{
}

MenuBox::~MenuBox() = default;

bool MenuBox::keyPressed (const juce::KeyPress& key)
{
    // Keys typed into another instance's window reach this box too while it is modal.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || !Tovrin::ui::isTypedIntoWindowOf (*this))
        return false;

    surface.closeMenu();
    return true;
}

void MenuBox::inputAttemptWhenModal()
{
    surface.closeMenu();
}
} // namespace zixZavezuv::surfaceParts
