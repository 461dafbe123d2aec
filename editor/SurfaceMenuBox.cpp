#include "editor/SurfaceMenuBox.h"

#include "editor/ZavezuvSurface.h"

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
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    surface.closeMenu();
    return true;
}

void MenuBox::inputAttemptWhenModal()
{
    surface.closeMenu();
}
} // namespace zixZavezuv::surfaceParts
