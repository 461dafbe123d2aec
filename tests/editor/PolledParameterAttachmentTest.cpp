/*
 * Plays identical interactions on two bound controls, one attached by JUCE and one by the polled
 * attachment, and compares what each processor's host recorder heard, along with the final control
 * and parameter values. Other tests check that the slider takes the parameter's range, texts and
 * default, and that a toggle snaps and clicks as JUCE's does. They also check that the polled
 * attachment ends only the gestures it began, and that it moves its control only when
 * followParameter is called. The last test drives the whole editor through EditorFixture from
 * another thread.
 */
#include "EditorTestSupport.h"
#include "ui/toolkit/ControlTestSupport.h"

#include "editor/PolledParameterAttachment.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

// The editor's own attachment must look to the host exactly like JUCE's: every interaction is
// played on a control bound by JUCE's attachment and on one bound by ours, each on a processor
// of its own, and what the host hears (gestures and values, in order) must match.
namespace
{
using namespace ControlTestSupport;

// Each host callback becomes one string, so two whole sequences of gestures and values compare
// with a single EXPECT_EQ.
struct HostRecorder final : juce::AudioProcessorListener
{
    std::vector<std::string> heard;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        char text[64];
        // %.9g prints enough significant digits to tell any two distinct floats apart, so even the
        // smallest difference in a sent value shows up.
        std::snprintf (text, sizeof (text), "value %d %.9g", index, (double)value);
        heard.emplace_back (text);
    }
    // Only gestures and values are compared, so this notification is ignored.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        heard.push_back ("begin " + std::to_string (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        heard.push_back ("end " + std::to_string (index));
    }
};

// A processor whose host listens, with one control bound to one of its parameters.
template <typename Control>
struct BoundControl
{
    // The processor is declared before the reference, so it is already built when the reference
    // binds to its parameter.
    explicit BoundControl (const char* id) : parameter (*processor.valueTreeState.getParameter (id))
    {
        // The listener is registered before any attachment is made, so whatever the attachment
        // sends when it is created is recorded too.
        processor.addListener (&host);
    }
    // The listener is removed before the members are destroyed, so the processor never calls back
    // into a recorder that is being torn down.
    ~BoundControl() { processor.removeListener (&host); }

    ZorvathAudioProcessor processor;
    juce::RangedAudioParameter& parameter;
    HostRecorder host;
    Control control;
};

enum class ControlKind
{
    knob,
    fader
};

void configure (juce::Slider& slider, ControlKind kind)
{
    if (kind == ControlKind::knob)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setBounds (0, 0, 100, 100);
    }
    else
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        // Without snapping, a press does not jump the value to the click point, and the fader
        // moves only by the drag's distance.
        slider.setSliderSnapsToMousePosition (false);
        slider.setMouseDragSensitivity (425);
        slider.setBounds (0, 0, 240, 40);
    }
    // Without a text box, no part of the bounds is taken from the slider's track.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

struct SliderCase
{
    const char* name;
    const char* parameterId;
    ControlKind kind;
    // A plain function pointer: the captureless lambdas in sliderCases convert to it.
    void (*interact) (juce::Slider&);
};

// The point (50, 20) lies inside both the 100 by 100 knob and the 240 by 40 fader, so one point
// serves every case.
const juce::Point<float> centre{50.0f, 20.0f};

void turnWheel (juce::Slider& slider, float notches)
{
    // The slider ignores a second wheel event with the same time stamp.
    std::this_thread::sleep_for (std::chrono::milliseconds (3));
    slider.mouseWheelMove (mouseEvent (slider, centre, {}, centre), wheel (0.0f, notches * wheelNotch));
}

// Some parameters appear in several cases, so a different interaction is compared on the same
// parameter.
const SliderCase sliderCases[] = {
    {"KnobDragUp", ParameterIds::bassFrequency, ControlKind::knob,
     [] (juce::Slider& s) {
         drag (s, centre, {0.0f, -37.0f});
     }},
    {"KnobFineDrag", ParameterIds::mainDriveQ, ControlKind::knob,
     [] (juce::Slider& s) {
         drag (s, centre, {0.0f, -23.0f}, juce::ModifierKeys::shiftModifier);
     }},
    {"KnobDoubleClick", ParameterIds::bassFrequency, ControlKind::knob,
     [] (juce::Slider& s)
     {
         drag (s, centre, {0.0f, -50.0f});
         // The drag first moves the value away, so the double click that follows has a change to
         // make.
         doubleClick (s, centre);
     }},
    {"KnobAltClick", ParameterIds::outputGain, ControlKind::knob,
     [] (juce::Slider& s)
     {
         // The drag first moves the value, so the alt-click that follows acts on a changed value.
         drag (s, centre, {0.0f, 30.0f});
         const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
         s.mouseDown (mouseEvent (s, centre, alt.withFlags (juce::ModifierKeys::leftButtonModifier), centre));
         s.mouseUp (mouseEvent (s, centre, alt, centre));
     }},
    {"KnobWheel", ParameterIds::mainDriveFrequency, ControlKind::knob,
     [] (juce::Slider& s)
     {
         turnWheel (s, 1.0f);
         turnWheel (s, 1.0f);
         // Two notches up and three down cover both directions and a multi-notch step in one case.
         turnWheel (s, -3.0f);
     }},
    {"FaderDrag", ParameterIds::bassDrive, ControlKind::fader,
     [] (juce::Slider& s) {
         drag (s, centre, {61.0f, 0.0f});
     }},
    {"FaderDoubleClick", ParameterIds::mainDriveSaturation, ControlKind::fader,
     [] (juce::Slider& s)
     {
         drag (s, centre, {-80.0f, 0.0f});
         doubleClick (s, centre);
     }},
    {"FaderWheel", ParameterIds::bassDrive, ControlKind::fader,
     [] (juce::Slider& s)
     {
         turnWheel (s, -1.0f);
         turnWheel (s, 2.0f);
     }},
};

class SliderAttachmentAsJuce : public ::testing::TestWithParam<SliderCase>
{
};

TEST_P (SliderAttachmentAsJuce, TheHostHearsTheSameGesturesAndValues)
{
    const auto& c = GetParam();
    // The heard list and value are copied in the return expression, before the local attachment is
    // destroyed, so nothing the attachment sends when it goes is part of the comparison.
    const auto play = [&c] (auto& bound, auto makeAttachment)
    {
        configure (bound.control, c.kind);
        auto attachment = makeAttachment (bound.parameter, bound.control);
        c.interact (bound.control);
        return std::make_pair (bound.host.heard, bound.control.getValue());
    };

    // Each side has its own processor and recorder, so the two recordings cannot mix.
    BoundControl<InteractiveSlider> withJuce (c.parameterId), withOurs (c.parameterId);
    const auto [juceHeard, juceValue] =
        play (withJuce, [] (juce::RangedAudioParameter& p, juce::Slider& s)
              { return std::make_unique<juce::SliderParameterAttachment> (p, s); });
    const auto [oursHeard, oursValue] = play (withOurs, [] (juce::RangedAudioParameter& p, juce::Slider& s)
                                              { return std::make_unique<PolledSliderAttachment> (p, s); });

    // If the interaction reached neither parameter, both lists would be empty and the comparison
    // below would pass on nothing.
    ASSERT_FALSE (juceHeard.empty()) << "the interaction reached the parameter";
    EXPECT_EQ (oursHeard, juceHeard);
    // Values are compared exactly, not within a tolerance.
    EXPECT_EQ (oursValue, juceValue);
    EXPECT_EQ (withOurs.parameter.getValue(), withJuce.parameter.getValue());
}

INSTANTIATE_TEST_SUITE_P (PolledParameterAttachment, SliderAttachmentAsJuce,
                          ::testing::ValuesIn (sliderCases), CaseName());

// The slider takes the parameter's range, steps, default and texts, as with JUCE's attachment.
TEST (PolledParameterAttachment, SliderTakesTheParametersRangeTextsAndDefault)
{
    for (const auto* id : {ParameterIds::bassFrequency, ParameterIds::headroom, ParameterIds::globalMix})
    {
        BoundControl<juce::Slider> withJuce (id), withOurs (id);
        juce::SliderParameterAttachment juceAttachment (withJuce.parameter, withJuce.control);
        PolledSliderAttachment ours (withOurs.parameter, withOurs.control);

        auto& a = withJuce.control;
        auto& b = withOurs.control;
        EXPECT_EQ (b.getMinimum(), a.getMinimum()) << id;
        EXPECT_EQ (b.getMaximum(), a.getMaximum()) << id;
        EXPECT_EQ (b.getInterval(), a.getInterval()) << id;
        EXPECT_EQ (b.getValue(), a.getValue()) << id;
        EXPECT_EQ (b.getDoubleClickReturnValue(), a.getDoubleClickReturnValue()) << id;
        // Double-click return must be enabled outright, not just match JUCE's setting.
        EXPECT_TRUE (b.isDoubleClickReturnEnabled()) << id;
        for (const auto proportion : {0.0, 0.2, 0.5, 0.77, 1.0})
        {
            EXPECT_EQ (b.proportionOfLengthToValue (proportion), a.proportionOfLengthToValue (proportion))
                << id;
            const auto value = a.proportionOfLengthToValue (proportion);
            EXPECT_EQ (b.getTextFromValue (value), a.getTextFromValue (value)) << id;
            // The text round trip goes through JUCE's text on both sides, so parsing is compared
            // for the same input.
            EXPECT_EQ (b.getValueFromText (a.getTextFromValue (value)),
                       a.getValueFromText (a.getTextFromValue (value)))
                << id;
        }
    }
}

struct ToggleCase
{
    const char* name;
    float parameterValue; // normalised, set on the message thread before the click
};

class ButtonAttachmentAsJuce : public ::testing::TestWithParam<ToggleCase>
{
};

// A parameter-driven update snaps the toggle at 0.5; a click is one complete gesture.
TEST_P (ButtonAttachmentAsJuce, SnapsAndClicksAsJuceDoes)
{
    BoundControl<juce::ToggleButton> withJuce (ParameterIds::trafoOn), withOurs (ParameterIds::trafoOn);
    juce::ButtonParameterAttachment juceAttachment (withJuce.parameter, withJuce.control);
    PolledButtonAttachment ours (withOurs.parameter, withOurs.control);

    withJuce.parameter.setValueNotifyingHost (GetParam().parameterValue);
    withOurs.parameter.setValueNotifyingHost (GetParam().parameterValue);
    // The polled attachment moves its toggle only when asked, so it is asked here before the
    // states are compared.
    ours.followParameter();
    EXPECT_EQ (withOurs.control.getToggleState(), withJuce.control.getToggleState());

    for (auto* button :
         {static_cast<juce::Button*> (&withJuce.control), static_cast<juce::Button*> (&withOurs.control)})
    {
        // Flipping the state is one click, so each host should hear a single complete gesture.
        button->setToggleState (!button->getToggleState(), juce::sendNotificationSync);
        button->setToggleState (button->getToggleState(),
                                juce::sendNotificationSync); // no change: nothing sent
    }
    EXPECT_EQ (withOurs.host.heard, withJuce.host.heard);
    EXPECT_EQ (withOurs.parameter.getValue(), withJuce.parameter.getValue());
}

INSTANTIATE_TEST_SUITE_P (PolledParameterAttachment, ButtonAttachmentAsJuce,
                          ::testing::Values (ToggleCase{"Off", 0.0f}, ToggleCase{"JustBelowHalf", 0.49f},
                                             ToggleCase{"Half", 0.5f}, ToggleCase{"On", 1.0f}),
                          CaseName());

// The host hears one end for each begin, whatever ends the drag: nothing for a press made
// before the attachment existed, and no second end when the attachment goes after a release.
TEST (PolledParameterAttachment, EndsOnlyTheGesturesItBegan)
{
    BoundControl<InteractiveSlider> bound (ParameterIds::mainDriveQ);
    configure (bound.control, ControlKind::knob);
    auto& knob = bound.control;
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // The press comes before any attachment exists, so no gesture was begun for it.
    knob.mouseDown (mouseEvent (knob, centre, held, centre));
    {
        PolledSliderAttachment attachment (bound.parameter, knob);
        // This release belongs to that earlier press, so the attachment must not send an end for
        // it.
        knob.mouseUp (mouseEvent (knob, centre, {}, centre));
    }
    {
        PolledSliderAttachment attachment (bound.parameter, knob);
        // This drag is fully inside the second attachment's life: a begin, its values and an end.
        // The attachment goes after the release and must not send a second end.
        drag (knob, centre, {0.0f, -20.0f});
    }

    const auto count = [&] (const std::string& prefix)
    {
        // rfind with position 0 matches only at the start, so this is a starts-with test.
        return std::count_if (bound.host.heard.begin(), bound.host.heard.end(),
                              [&] (const std::string& line) { return line.rfind (prefix, 0) == 0; });
    };
    EXPECT_EQ (count ("begin "), 1);
    EXPECT_EQ (count ("end "), 1);
    ASSERT_FALSE (bound.host.heard.empty());
    // The last line heard is an end, so no value arrived after the drag's gesture closed.
    EXPECT_EQ (bound.host.heard.back().rfind ("end ", 0), 0u) << "the drag's value came inside its gesture";
}

// Nothing the attachment does runs on the thread that changes the parameter: the control moves
// only when its owner looks, and only when the value changed since the last look.
TEST (PolledParameterAttachment, TheControlMovesOnlyWhenItsOwnerLooks)
{
    ZorvathAudioProcessor processor;
    auto& parameter = *processor.valueTreeState.getParameter (ParameterIds::mainDriveQ);
    juce::Slider knob;
    PolledSliderAttachment attachment (parameter, knob);
    const auto before = knob.getValue();

    // The change is made and finished on another thread before the pump, so anything it posted
    // would have 100 ms to reach the knob.
    std::thread ([&] { parameter.setValueNotifyingHost (0.8f); }).join();
    pumpFor (100);
    EXPECT_EQ (knob.getValue(), before) << "nothing was posted to the message thread";

    // followParameter returns true here because the parameter changed since the attachment last
    // looked.
    EXPECT_TRUE (attachment.followParameter());
    // The knob holds a value in the parameter's range, so it is mapped back to 0 to 1 before
    // comparing with 0.8.
    EXPECT_NEAR (parameter.convertTo0to1 ((float)knob.getValue()), 0.8f, 1.0e-6f);
    EXPECT_FALSE (attachment.followParameter()) << "an unchanged parameter moves nothing";
}

// Under automation from the audio thread the editor's poller moves the controls; the bypass
// button still flashes as a parameter-driven toggle update always made it do.
TEST_F (EditorFixture, ControlsFollowChangesFromAnotherThreadThroughThePoller)
{
    auto& frequency = parameter (ParameterIds::bassFrequency);
    std::thread (
        [&]
        {
            frequency.setValueNotifyingHost (0.35f);
            parameter (ParameterIds::bypassOn).setValueNotifyingHost (1.0f);
        })
        .join();

    // This waits up to the default 2000 ms for the editor's poller to show the bypass change made
    // on the other thread.
    EXPECT_TRUE (pumpUntil ([&] { return editor->bypassButton.getToggleState(); }));
    EXPECT_NEAR (frequency.convertTo0to1 ((float)editor->lowFrequencyKnob.getValue()), 0.35f, 1.0e-4f);
    // The flash takes the bypass button's exact bounds, so it covers that button.
    EXPECT_EQ (editor->buttonFlash.getBounds(), editor->bypassButton.getBounds());
    EXPECT_TRUE (editor->buttonFlash.isVisible());
}
} // namespace
