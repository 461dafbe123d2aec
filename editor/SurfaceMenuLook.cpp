/*
 * Blanks the call-out box around the size menu: it draws no background and has a border of zero
 * pixels.
 */
#include "editor/SurfaceMenuLook.h"

namespace zixZavezuv::surfaceParts
{
void MenuLook::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&)
{
}

int MenuLook::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 0;
}
} // namespace zixZavezuv::surfaceParts
