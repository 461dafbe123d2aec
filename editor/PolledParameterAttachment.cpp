#include "editor/PolledParameterAttachment.h"

PolledParameterAttachment::PolledParameterAttachment (juce::RangedAudioParameter& parameterToFollow)
    : parameter (parameterToFollow), lastSeenValue (parameterToFollow.getValue())
{
}

PolledParameterAttachment::~PolledParameterAttachment()
{
    // The window can close while a knob is held: the control's end of the drag then never
    // reaches us, and the host would keep the parameter touched until the project reloads.
    if (openGestures > 0)
    {
        openGestures = 0;
        parameter.endChangeGesture();
    }
}

bool PolledParameterAttachment::followParameter()
{
    // Exact comparison: any change the host made, however small, is shown.
    const auto value = parameter.getValue();
    if (value == lastSeenValue)
        return false;

    lastSeenValue = value;
    const juce::ScopedValueSetter<bool> showing (showingValue, true);
    showValue (parameter.convertFrom0to1 (value));
    return true;
}

void PolledParameterAttachment::showCurrentValue()
{
    lastSeenValue = parameter.getValue();
    const juce::ScopedValueSetter<bool> showing (showingValue, true);
    showValue (parameter.convertFrom0to1 (lastSeenValue));
}

// A slider's drag notifications can nest (a fader's double-click lands inside its own press);
// the host hears only the outermost pair, as a gesture begun twice confuses touch automation.
void PolledParameterAttachment::beginGesture()
{
    if (openGestures++ == 0)
        parameter.beginChangeGesture();
}

void PolledParameterAttachment::endGesture()
{
    // The end of a drag that began before this attachment existed is not ours to send.
    if (openGestures == 0)
        return;

    if (--openGestures == 0)
        parameter.endChangeGesture();
}

void PolledParameterAttachment::setValueAsPartOfGesture (float plainValue)
{
    sendToHost (plainValue, false);
}

void PolledParameterAttachment::setValueAsCompleteGesture (float plainValue)
{
    sendToHost (plainValue, true);
}

void PolledParameterAttachment::sendToHost (float plainValue, bool asCompleteGesture)
{
    const auto normalised = parameter.convertTo0to1 (plainValue);
    if (parameter.getValue() == normalised)
        return;

    if (asCompleteGesture)
        beginGesture();
    parameter.setValueNotifyingHost (normalised);
    if (asCompleteGesture)
        endGesture();

    // The control ends up showing the value as the parameter took it (snapped to its steps), as
    // it would have through a listener called back during the change.
    lastSeenValue = parameter.getValue();
    const juce::ScopedValueSetter<bool> showing (showingValue, true);
    showValue (parameter.convertFrom0to1 (normalised));
}

//==============================================================================
PolledSliderAttachment::PolledSliderAttachment (juce::RangedAudioParameter& parameterToFollow,
                                                juce::Slider& sliderToControl)
    : PolledParameterAttachment (parameterToFollow), slider (sliderToControl)
{
    auto& p = parameterToFollow;
    slider.valueFromTextFunction = [&p] (const juce::String& text)
    { return (double)p.convertFrom0to1 (p.getValueForText (text)); };
    slider.textFromValueFunction = [&p] (double value)
    { return p.getText (p.convertTo0to1 ((float)value), 0); };
    // Double-click, and Alt-click (JUCE's default modifier for it), return to the default.
    slider.setDoubleClickReturnValue (true, p.convertFrom0to1 (p.getDefaultValue()));

    // The slider works in the parameter's own range, skew and steps, whatever ends the slider
    // is given later.
    auto range = p.getNormalisableRange();
    auto convertFrom0To1 = [range] (double start, double end, double normalised) mutable
    {
        range.start = (float)start;
        range.end = (float)end;
        return (double)range.convertFrom0to1 ((float)normalised);
    };
    auto convertTo0To1 = [range] (double start, double end, double plain) mutable
    {
        range.start = (float)start;
        range.end = (float)end;
        return (double)range.convertTo0to1 ((float)plain);
    };
    auto snapToLegalValue = [range] (double start, double end, double plain) mutable
    {
        range.start = (float)start;
        range.end = (float)end;
        return (double)range.snapToLegalValue ((float)plain);
    };

    juce::NormalisableRange<double> sliderRange{(double)range.start, (double)range.end,
                                                std::move (convertFrom0To1), std::move (convertTo0To1),
                                                std::move (snapToLegalValue)};
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    showCurrentValue();
    slider.valueChanged();
    slider.addListener (this);
}

PolledSliderAttachment::~PolledSliderAttachment()
{
    slider.removeListener (this);
}

void PolledSliderAttachment::showValue (float plainValue)
{
    slider.setValue (plainValue, juce::sendNotificationSync);
}

void PolledSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (!isShowingValue())
        setValueAsPartOfGesture ((float)slider.getValue());
}

//==============================================================================
PolledButtonAttachment::PolledButtonAttachment (juce::RangedAudioParameter& parameterToFollow,
                                                juce::Button& buttonToControl)
    : PolledParameterAttachment (parameterToFollow), button (buttonToControl)
{
    showCurrentValue();
    button.addListener (this);
}

PolledButtonAttachment::~PolledButtonAttachment()
{
    button.removeListener (this);
}

void PolledButtonAttachment::showValue (float plainValue)
{
    button.setToggleState (plainValue >= 0.5f, juce::sendNotificationSync);
}

void PolledButtonAttachment::buttonClicked (juce::Button*)
{
    if (!isShowingValue())
        setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
