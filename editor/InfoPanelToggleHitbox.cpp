/*
 * Fades the info-panel hitbox's highlight in and out and draws it. Entering or pressing starts a
 * fade towards full strength and leaving starts one towards zero. A 16 ms timer eases hoverLevel
 * from where it stood to the target over hoverFadeMs, repainting on each tick. The look-and-feel
 * reads hoverLevel for the hitbox. It draws nothing for other buttons unless they are highlighted
 * or pressed.
 */
#include "editor/InfoPanelToggleHitbox.h"

namespace
{
const juce::Colour hitboxHighlight{0xFF1C1C1C};
constexpr float hitboxHighlightOpacity = 0.8f;
constexpr float hitboxCornerSize = 12.0f;
} // namespace

void InfoPanelToggleHitbox::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    startHoverFade (1.0f);
}

void InfoPanelToggleHitbox::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    startHoverFade (0.0f);
}

void InfoPanelToggleHitbox::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    startHoverFade (1.0f);
}

void InfoPanelToggleHitbox::mouseUp (const juce::MouseEvent& e)
{
    // Releasing starts no fade: the highlight keeps its level until the mouse leaves.
    juce::TextButton::mouseUp (e);
}

void InfoPanelToggleHitbox::startHoverFade (float target)
{
    // The fade starts from the current level, so a fade reversed midway carries on without a jump.
    hoverFrom = hoverLevel;
    hoverTo = target;
    hoverStartMs = juce::Time::getMillisecondCounter();
    startTimer (16);
}

void InfoPanelToggleHitbox::timerCallback()
{
    const auto elapsed = (float)(juce::Time::getMillisecondCounter() - hoverStartMs);
    const auto t = juce::jmin (1.0f, elapsed / (float)hoverFadeMs);
    // Smoothstep easing, 3t² − 2t³: t = 0.25 gives 0.156 of the way and t = 0.5 gives half.
    hoverLevel = hoverFrom + (hoverTo - hoverFrom) * (3.0f - 2.0f * t) * t * t;
    if (t >= 1.0f)
        stopTimer();
    repaint();
}

void TovrinHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool highlighted, bool down)
{
    float level = 1.0f;
    if (auto* hitbox = dynamic_cast<InfoPanelToggleHitbox*> (&button))
    {
        level = hitbox->hoverLevel;
        // A hitbox that has faded out draws nothing.
        if (level <= 0.001f)
            return;
    }
    else if (!highlighted && !down)
    {
        return;
    }

    const auto alpha = level * hitboxHighlightOpacity;
    // Full hover gives 0.8 × 255 = 204.
    const auto alphaByte = alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : juce::roundToInt (alpha * 255.0f);
    g.setColour (hitboxHighlight.withAlpha ((juce::uint8)alphaByte));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), hitboxCornerSize);
}
