/*
 * Paints one size row of the menu and fades its hover fill over 250 ms. Entering or leaving the
 * row restarts the fade from the current hover value toward 1 or 0. A 16 ms timer moves hover
 * along and repaints until the fade completes. Paint layers the hover fill, then the accent bar
 * for the current size, then the centred percent label.
 */
#include "editor/SurfaceRow.h"

namespace zixZavezuv::surfaceParts
{
namespace
{
constexpr float fadeMs = 250.0f;
constexpr float cornerSize = 12.0f;
const juce::Colour hoverFill (0xFF4C4C4C);
const juce::Colour accentBar (0xFFD366AC);
const juce::Colour currentText (0xFFF2F0E9);
const juce::Colour otherText (0xFFA0A0A0);

juce::String rowText (int percent)
{
    return juce::String (percent) + "%";
}
} // namespace

Row::Row (int percentToShow, bool first, bool last, const juce::Font& rowFont)
    : juce::Button (rowText (percentToShow)), isFirst (first), isLast (last), font (rowFont),
      percent (percentToShow)
{
    // The constructor's argument sets the component name; the text that paint draws is set here.
    setButtonText (rowText (percentToShow));
}

Row::~Row()
{
    stopTimer();
}

void Row::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    fadeHoverTo (1.0f);
}

void Row::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    fadeHoverTo (0.0f);
}

void Row::fadeHoverTo (float target)
{
    hoverFrom = hover;
    hoverTo = target;
    hoverStartMs = juce::Time::getMillisecondCounter();
    startTimer (16);
}

void Row::timerCallback()
{
    // The unsigned millisecond counts subtract correctly across wrap-around before the cast to
    // float.
    const auto elapsed = (float)(juce::Time::getMillisecondCounter() - hoverStartMs);
    const auto progress = juce::jmin (elapsed / fadeMs, 1.0f);
    hover = hoverFrom + (hoverTo - hoverFrom) * progress;
    repaint();

    if (progress >= 1.0f)
        stopTimer();
}

void Row::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();

    if (hover > 0.0f)
    {
        juce::Path fill;
        // Only the first row rounds its top corners and only the last row its bottom ones,
        // matching the menu card; a middle row fills a plain rectangle.
        fill.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                  cornerSize, cornerSize, isFirst, isFirst, isLast, isLast);
        // Hover maps onto an alpha of 0 to 255; for example, 0.5 gives 128.
        g.setColour (hoverFill.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt (hover * 255.0f))));
        g.fillPath (fill);
    }

    if (isCurrent)
    {
        g.setColour (accentBar);
        // A 2 by 16 pixel bar, 10 pixels from the left edge and centred vertically; in a 32-pixel
        // row it spans y 8 to 24.
        g.fillRoundedRectangle (10.0f, (bounds.getHeight() - 16.0f) / 2.0f, 2.0f, 16.0f, 1.0f);
    }

    g.setColour (isCurrent ? currentText : otherText);
    g.setFont (font);
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
} // namespace zixZavezuv::surfaceParts
