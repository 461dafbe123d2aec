/*
 * Moves a label between caption and live slider value with a timer-driven state machine. Drag
 * start shows the value, fading in only when the label hides when idle. Drag end holds the value
 * for holdMs. timerCallback then fades it out over fadeOutMs and either hides the label or fades
 * the caption back in over the same span. All times are measured from stateStartMs with the
 * replaceable now clock.
 */
#include "ui/toolkit/ValueLabelFader.h"

#include "ui/toolkit/EmbeddedTypefaces.h"

namespace
{
// The timer period for fade steps, about 62 steps per second.
constexpr int tickMs = 16;
}

ValueLabelFader::ValueLabelFader (juce::Slider& sliderToWatch, juce::Label& labelToUse,
                                  std::function<juce::String()> valueTextFunction, Mode fadeMode,
                                  const juce::String& captionText, double holdMilliseconds,
                                  double fadeOutMilliseconds)
    : holdMs (juce::roundToInt (holdMilliseconds)), fadeOutMs (juce::roundToInt (fadeOutMilliseconds)),
      slider (&sliderToWatch), label (&labelToUse), valueText (std::move (valueTextFunction)),
      mode (fadeMode), idleText (captionText), labelFont (makeJostBlackFont (28.0f))
{
    labelToUse.setInterceptsMouseClicks (false, false);
    // Applies the initial font and the default white colour before any text is shown.
    setLabelFontAndColour (labelFont, labelColour);

    if (mode == Mode::showIdleText)
    {
        labelToUse.setVisible (true);
        labelToUse.setAlpha (1.0f);
        labelToUse.setText (idleText, juce::dontSendNotification);
        state = idleTextShown;
    }
    else
    {
        labelToUse.setText ({}, juce::dontSendNotification);
        labelToUse.setAlpha (0.0f);
        labelToUse.setVisible (false);
        state = hidden;
    }

    // Saves the slider's existing callbacks before replacing them. Each handler below calls its
    // saved callback first, and the destructor puts them back.
    previousOnValueChange = sliderToWatch.onValueChange;
    previousOnDragStart = sliderToWatch.onDragStart;
    previousOnDragEnd = sliderToWatch.onDragEnd;
    sliderToWatch.onValueChange = [this] { onValueChange(); };
    sliderToWatch.onDragStart = [this] { onDragStart(); };
    sliderToWatch.onDragEnd = [this] { onDragEnd(); };
}

ValueLabelFader::~ValueLabelFader()
{
    // Stops the ticks first. The SafePointer check skips restoring the callbacks if the slider has
    // already been deleted.
    stopTimer();
    if (slider != nullptr)
    {
        slider->onValueChange = previousOnValueChange;
        slider->onDragStart = previousOnDragStart;
        slider->onDragEnd = previousOnDragEnd;
    }
}

void ValueLabelFader::setLabelFontAndColour (const juce::Font& font, juce::Colour colour)
{
    labelFont = font;
    labelColour = colour;
    if (label == nullptr)
        return;
    // Sets the font only when it differs, so an unchanged font causes no label update.
    if (label->getFont() != font)
        label->setFont (font);
    label->setColour (juce::Label::textColourId, colour);
}

juce::String ValueLabelFader::currentValueText() const
{
    return valueText ? valueText() : juce::String();
}

juce::uint32 ValueLabelFader::elapsedMs() const
{
    return now() - stateStartMs;
}

void ValueLabelFader::setLabelAlpha (float alpha)
{
    // Rounds alpha to steps of 1/255 so the label is touched only when its visible level changes.
    // For example, 0.5 becomes 128/255.
    const auto quantised = (float)juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f)) / 255.0f;
    if (label != nullptr && label->getAlpha() != quantised)
        label->setAlpha (quantised);
}

void ValueLabelFader::onValueChange()
{
    if (previousOnValueChange)
        previousOnValueChange();
    // Updates the text only while the value is on show, leaving the caption or the empty label
    // untouched otherwise.
    if (showingValue && label != nullptr)
        label->setText (currentValueText(), juce::dontSendNotification);
}

void ValueLabelFader::onDragStart()
{
    if (previousOnDragStart)
        previousOnDragStart();
    if (label == nullptr)
        return;

    showingValue = true;
    label->setVisible (true);
    label->setText (currentValueText(), juce::dontSendNotification);
    // When a caption is present, the value replaces it at full alpha at once, and the timer
    // started below stops on its first tick through the default case. A hidden label instead fades
    // in over fadeInMs.
    if (mode == Mode::showIdleText)
    {
        setLabelAlpha (1.0f);
        state = valueShown;
    }
    else
    {
        setLabelAlpha (0.0f);
        state = valueFadingIn;
        stateStartMs = now();
    }
    startTimer (tickMs);
}

void ValueLabelFader::onDragEnd()
{
    if (previousOnDragEnd)
        previousOnDragEnd();
    if (label == nullptr)
        return;

    // Forces full alpha even in the middle of a fade, then restarts the hold from now.
    label->setVisible (true);
    setLabelAlpha (1.0f);
    label->setText (currentValueText(), juce::dontSendNotification);
    showingValue = true;
    state = holding;
    stateStartMs = now();
    startTimer (tickMs);
}

void ValueLabelFader::timerCallback()
{
    if (label == nullptr)
    {
        stopTimer();
        return;
    }

    // Time since the current state began. The unsigned subtraction in elapsedMs stays correct when
    // the millisecond counter wraps.
    const auto elapsed = (float)elapsedMs();
    switch (state)
    {
        case valueFadingIn:
        {
            // A fadeInMs below 1 means no fade at all. For example, fadeInMs 50 at 25 ms elapsed
            // gives alpha 0.5.
            const auto alpha = fadeInMs < 1 ? 1.0f : juce::jlimit (0.0f, 1.0f, elapsed / (float)fadeInMs);
            setLabelAlpha (alpha);
            if (alpha >= 0.999f)
            {
                setLabelAlpha (1.0f);
                state = valueShown;
                stopTimer();
            }
            break;
        }
        case holding:
            if (elapsed >= (float)holdMs)
            {
                state = valueFadingOut;
                stateStartMs = now();
            }
            break;
        case valueFadingOut:
        {
            // A linear fade whose divisor is at least 1, so a fadeOutMs of 0 drops to zero on the
            // first tick. For example, 250 ms at 100 ms elapsed gives 0.6.
            const auto alpha = juce::jlimit (0.0f, 1.0f, 1.0f - elapsed / (float)juce::jmax (1, fadeOutMs));
            setLabelAlpha (alpha);
            if (alpha <= 0.001f)
            {
                showingValue = false;
                if (mode == Mode::hideWhenIdle)
                {
                    setLabelAlpha (0.0f);
                    label->setVisible (false);
                    label->setText ({}, juce::dontSendNotification);
                    state = hidden;
                    stopTimer();
                }
                else
                {
                    // In caption mode, swaps in the caption text while the label is fully
                    // transparent, then fades it in over fadeOutMs from a fresh start time.
                    label->setVisible (true);
                    label->setText (idleText, juce::dontSendNotification);
                    setLabelAlpha (0.0f);
                    state = idleTextFadingIn;
                    stateStartMs = now();
                }
            }
            break;
        }
        case idleTextFadingIn:
        {
            const auto alpha = juce::jlimit (0.0f, 1.0f, elapsed / (float)juce::jmax (1, fadeOutMs));
            setLabelAlpha (alpha);
            if (alpha >= 0.999f)
            {
                setLabelAlpha (1.0f);
                state = idleTextShown;
                stopTimer();
            }
            break;
        }
        // States with nothing to animate (hidden, idleTextShown, valueShown) stop the timer.
        default:
            stopTimer();
            break;
    }
}
