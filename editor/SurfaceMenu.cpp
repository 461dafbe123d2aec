/*
 * Draws the size menu's panel as a dark card with 12-pixel corners, and detaches its rows on
 * destruction.
 */
#include "editor/SurfaceMenu.h"

namespace zixZavezuv::surfaceParts
{
Menu::~Menu()
{
    removeAllChildren();
}

void Menu::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF383838));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
}
} // namespace zixZavezuv::surfaceParts
