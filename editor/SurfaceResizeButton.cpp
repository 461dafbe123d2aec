/*
 * Draws the size button's expand icon and fades its brightness over 250 ms between resting and
 * lit. startHighlightFade picks the target, which is lit while the menu is open, the button is
 * hovered or it is held down. It then restarts the fade from the current value, and a 16 ms timer
 * advances the fade and stops once the time is up. The press flag set in mouseDown gates drag and
 * release handling, so a release without a press seen here only resets the visual state.
 */
#include "editor/SurfaceResizeButton.h"

namespace zixZavezuv::surfaceParts
{
namespace
{
constexpr double fadeMs = 250.0;
constexpr float strokeWidth = 1.75f;

// Two corner arrows pointing away from each other, in a 24 x 24 design box.
juce::Path makeExpandIcon()
{
    juce::Path p;
    p.startNewSubPath (4.0f, 10.0f);
    p.lineTo (4.0f, 4.0f);
    p.lineTo (10.0f, 4.0f);
    p.startNewSubPath (4.0f, 4.0f);
    p.lineTo (10.0f, 10.0f);
    p.startNewSubPath (20.0f, 14.0f);
    p.lineTo (20.0f, 20.0f);
    p.lineTo (14.0f, 20.0f);
    p.startNewSubPath (20.0f, 20.0f);
    p.lineTo (14.0f, 14.0f);
    return p;
}

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

ResizeButton::ResizeButton() : juce::Button ("Interface size"), icon (makeExpandIcon())
{
    setTooltip ("Interface size");
}

ResizeButton::~ResizeButton()
{
    stopTimer();
}

void ResizeButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    startHighlightFade();
}

void ResizeButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    startHighlightFade();
}

void ResizeButton::mouseDown (const juce::MouseEvent& e)
{
    pressStarted = true;
    juce::Button::mouseDown (e);
}

void ResizeButton::mouseDrag (const juce::MouseEvent& e)
{
    if (pressStarted)
        juce::Button::mouseDrag (e);
}

void ResizeButton::mouseUp (const juce::MouseEvent& e)
{
    const bool sawPress = std::exchange (pressStarted, false);

    // Without a press seen here, the base class gets no mouseUp and so fires no click; the state
    // is only set back to over or normal.
    if (sawPress)
        juce::Button::mouseUp (e);
    else
        setState (isMouseOver (true) ? buttonOver : buttonNormal);

    startHighlightFade();
}

void ResizeButton::setMenuOpen (bool isOpen)
{
    menuOpen = isOpen;
}

void ResizeButton::updateHighlight()
{
    // Progress is elapsed time over fadeMs, clamped to 0..1; for example, 125 ms into a fade from
    // 0 to 1 gives 0.5.
    const auto progress = juce::jlimit (0.0, 1.0, (nowMs() - highlightStartMs) / fadeMs);
    highlight = highlightFrom + (highlightTo - highlightFrom) * (float)progress;
}

void ResizeButton::startHighlightFade()
{
    updateHighlight();

    const float target = (menuOpen || isMouseOver (true) || isDown()) ? 1.0f : 0.0f;

    // When the target matches the running fade, the fade is left alone, so repeated calls
    // (including the one from every paint) do not restart it.
    if (target == highlightTo)
        return;

    highlightFrom = highlight;
    highlightTo = target;
    highlightStartMs = nowMs();
    startTimer (16);
}

void ResizeButton::timerCallback()
{
    updateHighlight();
    repaint();

    if (nowMs() - highlightStartMs >= fadeMs)
        stopTimer();
}

void ResizeButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Paint retargets first, so a change to menuOpen that reached no mouse handler still starts a
    // fade.
    startHighlightFade();

    // The icon's bounds grow by half the stroke width, so the fitted transform keeps the stroke's
    // outer edge within the 6-pixel inset.
    const auto iconArea = icon.getBounds().expanded (strokeWidth * 0.5f);
    const auto target = getLocalBounds().toFloat().reduced (6.0f);
    const auto transform = iconArea.isEmpty() ? juce::AffineTransform()
                                              : juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                                    .getTransformToFit (iconArea, target);

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (transform);
    // Alpha runs from 0.72 at rest to 1.0 when fully lit.
    g.setColour (juce::Colours::white.withAlpha (0.72f + 0.28f * highlight));
    g.strokePath (
        icon, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace zixZavezuv::surfaceParts
