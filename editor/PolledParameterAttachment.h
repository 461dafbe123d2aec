#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Binds a control to a parameter as JUCE's slider and button attachments do, except that it
// never listens to the parameter. A parameter listener runs on whatever thread changed the
// value, the audio thread under host automation, and JUCE's attachments post a message from
// there. Here the owner calls followParameter() on the message thread, from its poller (or at
// once for a change made on the message thread), and the control moves only when the
// parameter's value changed since the last look. From the control to the parameter everything
// is as in JUCE: the same gestures, the same values sent to the host, the same double-click,
// Alt-click and wheel behaviour; except that a gesture is never begun twice, never ended without
// a begin, and is ended when the attachment goes in the middle of it.
class PolledParameterAttachment
{
public:
    explicit PolledParameterAttachment (juce::RangedAudioParameter& parameterToFollow);
    virtual ~PolledParameterAttachment();

    // Message thread. Shows the parameter's value when it differs from the one last seen;
    // returns whether it did.
    bool followParameter();

    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

protected:
    // Puts a plain parameter value on the control; the control's own callbacks are ignored meanwhile.
    virtual void showValue (float plainValue) = 0;

    // Shows the parameter's current value whether or not it changed.
    void showCurrentValue();
    bool isShowingValue() const noexcept { return showingValue; }

    void beginGesture();
    void endGesture();
    void setValueAsPartOfGesture (float plainValue);
    void setValueAsCompleteGesture (float plainValue);

private:
    void sendToHost (float plainValue, bool asCompleteGesture);

    juce::RangedAudioParameter& parameter;
    float lastSeenValue = 0.0f; // normalised
    bool showingValue = false;
    int openGestures = 0; // drag notifications begun and not yet ended

    JUCE_DECLARE_NON_COPYABLE (PolledParameterAttachment)
};

// A knob or fader: takes the parameter's range, value-to-text conversions and default (for
// double-click and Alt-click); a drag, a wheel turn or a reset is one host gesture.
class PolledSliderAttachment final : public PolledParameterAttachment, private juce::Slider::Listener
{
public:
    PolledSliderAttachment (juce::RangedAudioParameter& parameterToFollow, juce::Slider& sliderToControl);
    ~PolledSliderAttachment() override;

private:
    void showValue (float plainValue) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { endGesture(); }

    juce::Slider& slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PolledSliderAttachment)
};

// A toggle: on at 0.5 and above; each click is one complete host gesture. Showing a new value
// sets the toggle state with a synchronous notification, so the button's other listeners hear
// it as they would hear a click.
class PolledButtonAttachment final : public PolledParameterAttachment, private juce::Button::Listener
{
public:
    PolledButtonAttachment (juce::RangedAudioParameter& parameterToFollow, juce::Button& buttonToControl);
    ~PolledButtonAttachment() override;

private:
    void showValue (float plainValue) override;
    void buttonClicked (juce::Button*) override;

    juce::Button& button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PolledButtonAttachment)
};
