/*
 * Implements the button's mouse handling, hover fade and painting. Entering or pressing starts a
 * fade towards full highlight. Leaving starts one back to none, unless menuHoverLock is set.
 * startHoverFade records the start level and time, and a 16 ms timer eases hoverLevel until 250 ms
 * have passed. paintButton combines hoverLevel with the style flags and component properties to
 * pick fill, text and outline. A right- or Ctrl-click goes to onRightClick and sets
 * popupClickActive, so the drag and release that follow skip the base press handling.
 */
#include "ui/toolkit/BarButton.h"

const juce::Colour BarButton::lightText{0xFFF2F0E9};
const juce::Colour BarButton::darkText{0xFF1C1C1C};
const juce::Colour BarButton::defaultHoverColour{0xFFD368AC};
const juce::Colour BarButton::barIdleFill{0xFF383838};
const juce::Colour BarButton::barHoverFill{0xFF4C4C4C};
const juce::Colour BarButton::accentFill{0xFF2D2D2D};
const juce::Colour BarButton::plainFill{0xFF4C4C4C};
const juce::Colour BarButton::innerOutlineColour{0xFF1C1C1C};

namespace
{
const juce::Identifier hoverColourProperty ("hoverARGB");
const juce::Identifier menuHoverLockProperty ("menuHoverLock");
const juce::Identifier presetDisplayProperty ("isPresetDisplay");

// Ctrl held with any button counts the same as a right click.
bool isPopupClick (const juce::MouseEvent& e)
{
    return e.mods.isRightButtonDown() || e.mods.isCtrlDown();
}
} // namespace

BarButton::BarButton (const juce::String& text, const juce::Font& buttonFont)
    : juce::Button (text), font (buttonFont)
{
    setButtonText (text);
}

BarButton::~BarButton()
{
    stopTimer();
}

RoundedCorners BarButton::corners() const noexcept
{
    return {roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight};
}

void BarButton::startHoverFade (float target)
{
    // The fade starts from the current level, so reversing halfway carries on from there without
    // jumping; leaving at 0.6 fades 0.6 to 0.
    hoverFrom = hoverLevel;
    hoverTo = target;
    hoverStartMs = juce::Time::getMillisecondCounter();
    startTimer (16);
}

void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    startHoverFade (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    if (!(bool)getProperties().getWithDefault (menuHoverLockProperty, false))
        startHoverFade (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    // Even a popup click lights the highlight.
    startHoverFade (1.0f);
    if (isPopupClick (e))
    {
        popupClickActive = true;
        if (onRightClick)
            onRightClick (e);
        return;
    }
    // Cleared here so a normal press after a popup click is handled by the base again.
    popupClickActive = false;
    juce::Button::mouseDown (e);
}

void BarButton::mouseDrag (const juce::MouseEvent& e)
{
    // A popup click never started a press, so its drag must not show one either.
    if (!popupClickActive)
        juce::Button::mouseDrag (e);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    if (popupClickActive)
    {
        popupClickActive = false;
        return;
    }
    juce::Button::mouseUp (e);
}

bool BarButton::keyPressed (const juce::KeyPress&)
{
    // Return and Space belong to the window's shortcuts and dialogs, never to a focused button.
    return false;
}

void BarButton::timerCallback()
{
    // The unsigned subtraction happens before the cast, so elapsed stays right when the
    // millisecond counter wraps.
    const auto elapsed = (float)(juce::Time::getMillisecondCounter() - hoverStartMs);
    const auto t = juce::jmin (1.0f, elapsed / (float)hoverFadeMs);
    // Smoothstep easing of 3t² - 2t³: fading from 0 to 1, at 62.5 ms (t = 0.25) the level is about
    // 0.156, and at 125 ms it is 0.5.
    hoverLevel = hoverFrom + (hoverTo - hoverFrom) * (3.0f - 2.0f * t) * t * t;
    if (t >= 1.0f)
        stopTimer();
    repaint();
}

juce::Rectangle<float> BarButton::getTextArea (float w, float h) const
{
    const auto height = juce::jmax (0.0f, h);
    // The preset display, or a zero or negative indent, leaves a 1 px margin on each side.
    if ((bool)getProperties().getWithDefault (presetDisplayProperty, false) || textIndent <= 0)
        return {1.0f, 0.0f, juce::jmax (0.0f, w - 2.0f), height};

    const auto indent = (float)textIndent;
    // The indent is taken from both sides: a 100 px button with indent 10 gets text from 11 to 89.
    return {indent + 1.0f, 0.0f, juce::jmax (0.0f, juce::jmax (0.0f, w - 2.0f - indent) - indent), height};
}

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float)getWidth(), h = (float)getHeight();
    const auto bounds = juce::Rectangle<float> (0.0f, 0.0f, w, h);
    const bool lightWhenIdle = getToggleState() || lightTextWhenOff;
    const bool plainStyle = !accentStyle && !barStyle;

    juce::Colour fill, text;
    if (accentStyle)
    {
        fill = useCustomColours ? customFill : accentFill;
        text = useCustomColours ? customText : juce::Colours::white;
        const auto& properties = getProperties();
        // Accent style blends towards a hover colour only with the hoverARGB property or hoverTint
        // set, and only once the fade is visibly under way.
        if ((properties.contains (hoverColourProperty) || hoverTint) && hoverLevel > 0.001f)
        {
            const auto hover = properties.contains (hoverColourProperty)
                                   ? juce::Colour ((juce::uint32) (int)properties[hoverColourProperty])
                                   : defaultHoverColour;
            fill = fill.interpolatedWith (hover, juce::jmin (1.0f, hoverLevel));
        }
        if (forceLightText)
            text = juce::Colours::white;
    }
    else if (barStyle && !isEnabled())
    {
        fill = barIdleFill;
        text = darkText;
    }
    else
    {
        // Bar style shades its fill with the hover level; plain style keeps a fixed fill and shows
        // hover as the outline drawn below.
        fill = barStyle ? barIdleFill.interpolatedWith (barHoverFill, juce::jlimit (0.0f, 1.0f, hoverLevel))
                        : plainFill;
        text = lightWhenIdle || forceLightText ? lightText : darkText;
    }

    g.setColour (fill);
    fillRoundedRectWithCorners (g, bounds, cornerSize, corners());

    g.setColour (text);
    g.setFont (font);
    // The preset display property overrides textJustification.
    const auto justification = (bool)getProperties().getWithDefault (presetDisplayProperty, false)
                                   ? juce::Justification (juce::Justification::centred)
                                   : juce::Justification (textJustification);
    // Text too long for the area is shortened with an ellipsis.
    g.drawText (getButtonText(), getTextArea (w, h), justification, true);

    if (innerOutline)
    {
        // The inner outline sits 1 px inside the edge with its radius reduced by 1, so its curve
        // follows the fill's.
        const auto area =
            juce::Rectangle<float> (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
        g.setColour (innerOutlineColour);
        g.strokePath (
            makeRoundedRectPath (area, juce::jmax (0.0f, cornerSize - 1.0f), corners()),
            juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (plainStyle && hoverLevel > 0.001f)
    {
        // The outline's opacity follows the hover level: 0.5 gives 128.
        const auto alpha = hoverLevel >= 1.0f ? 255 : juce::roundToInt (hoverLevel * 255.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)juce::jlimit (0, 255, alpha)));
        // A half-pixel inset centres the 1 px line on whole pixels.
        const auto area =
            juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));
        // A rounded outline is drawn only when there is a corner size and at least one corner is
        // rounded; otherwise a plain rectangle.
        if (cornerSize > 0.0f && corners().any())
            g.strokePath (
                makeRoundedRectPath (area, juce::jmax (0.0f, cornerSize - 0.5f), corners()),
                juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        else
            g.drawRect (area, 1.0f);
    }
}
