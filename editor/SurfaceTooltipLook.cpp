/*
 * Sizes and draws the wrapper's tooltips as 26-pixel-high cards. getTooltipBounds places the card
 * beside the pointer, on the side facing the window's centre, then fits it into the parent area.
 * drawTooltip fills and outlines a rounded card and centres the text inside the horizontal
 * padding. Drawing uses the same 14-pixel font that measured the text.
 */
#include "editor/SurfaceTooltipLook.h"

namespace zixZavezuv::surfaceParts
{
namespace
{
constexpr float textHeight = 14.0f;
constexpr int paddingX = 10;
constexpr int cardHeight = 26;
constexpr float cornerSize = 6.0f;
// Far enough from the pointer that the tip never sits under it.
constexpr int gapRight = 24;
constexpr int gapLeft = 16;
constexpr int gapY = 6;
const juce::Colour cardFill (0xFF383838);
const juce::Colour cardOutline (0xFF4C4C4C);
const juce::Colour tipText (0xFFF2F0E9);
} // namespace

TooltipLook::TooltipLook (const juce::Font& wrapperFont) : font (wrapperFont.withHeight (textHeight)) {}

juce::Rectangle<int> TooltipLook::getTooltipBounds (const juce::String& text,
                                                    juce::Point<int> pointerPosition,
                                                    juce::Rectangle<int> parentArea)
{
    // Width is the measured text rounded up, plus 10 pixels on each side; a 53.2-pixel string
    // gives 54 + 20 = 74.
    const auto width = juce::roundToInt (std::ceil (font.getStringWidthFloat (text))) + 2 * paddingX;

    // Towards the middle of the window, so that a tip near an edge stays whole.
    const auto x = pointerPosition.x > parentArea.getCentreX() ? pointerPosition.x - width - gapLeft
                                                               : pointerPosition.x + gapRight;
    // Below the centre, the card's bottom sits 6 pixels above the pointer; otherwise its top sits
    // 6 pixels below it. For example, pointer y 300 in an area centred at 200 gives y = 300 − 26 −
    // 6 = 268.
    const auto y = pointerPosition.y > parentArea.getCentreY() ? pointerPosition.y - cardHeight - gapY
                                                               : pointerPosition.y + gapY;

    // constrainedWithin shifts the card without resizing it, unless the card is larger than the
    // area in a dimension.
    return juce::Rectangle<int> (x, y, width, cardHeight).constrainedWithin (parentArea);
}

void TooltipLook::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // Inset by half a pixel so that the 1-pixel outline stays within the component's bounds.
    const auto card = juce::Rectangle<int> (width, height).toFloat().reduced (0.5f);
    g.setColour (cardFill);
    g.fillRoundedRectangle (card, cornerSize);
    g.setColour (cardOutline);
    g.drawRoundedRectangle (card, cornerSize, 1.0f);

    g.setColour (tipText);
    g.setFont (font);
    g.drawText (text, juce::Rectangle<int> (width, height).reduced (paddingX, 0),
                juce::Justification::centred, false);
}
} // namespace zixZavezuv::surfaceParts
