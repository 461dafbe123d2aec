/*
 * Sets up the editor's controls and binds each one to the processor's parameters. Main knobs are
 * listed in one table and each row goes through the same steps: add to the editor, style, value
 * text, binding through a polled attachment kept in sliderAttachments, then caption; the two drive
 * faders also get a ValueLabelFader over their caption. Settings and developer controls go into
 * their panels, and the developer knobs write straight into the processor's atomic tuning values
 * rather than into parameters. moveControlsToTheirParameters brings every existing attachment and
 * the phase delay control into line with the parameters, and does nothing once beingDestroyed is
 * set.
 */
#include "editor/EditorControlSetupDetail.h"
#include "editor/ZorvathAudioProcessorEditor.h"
#include "ui/toolkit/EmbeddedTypefaces.h"
#include "ui/toolkit/Palette.h"

#include <cmath>

namespace EditorControls
{
// Removing first means a control rebound to a missing or non-automatable id loses its old index
// rather than keeping it; the stored index is the parameter's position in the processor's list,
// which the shield's lookup checks again against that list.
void tagAutomationParameter (juce::Component& control, juce::AudioProcessorValueTreeState& state,
                             const juce::String& parameterId)
{
    control.getProperties().remove (automationParameterId);
    if (auto* parameter = state.getParameter (parameterId);
        parameter != nullptr && parameter->isAutomatable())
        control.getProperties().set (automationParameterId, parameter->getParameterIndex());
}

// Outside AAX the control's properties are left untouched, so no tag is written and none is
// removed.
static void tagUnderAax (juce::Component& control, juce::AudioProcessorValueTreeState& state,
                         const juce::String& parameterId)
{
    if (state.processor.wrapperType == juce::AudioProcessor::wrapperType_AAX)
        tagAutomationParameter (control, state, parameterId);
}

// A knob binds exactly as a fader does; this entry only narrows the argument to InteractiveSlider.
void attachKnobToParameter (std::unique_ptr<PolledSliderAttachment>& out,
                            juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                            InteractiveSlider& knob)
{
    attachFaderToParameter (out, state, parameterId, knob);
}

// A missing id resets out, so an attachment held there before is destroyed rather than left bound
// to the earlier parameter; tagging runs either way, which under AAX also untags.
void attachFaderToParameter (std::unique_ptr<PolledSliderAttachment>& out,
                             juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                             juce::Slider& fader)
{
    if (auto* parameter = state.getParameter (parameterId))
        out = std::make_unique<PolledSliderAttachment> (*parameter, fader);
    else
        out.reset();
    tagUnderAax (fader, state, parameterId);
}

// Same rule as for sliders: a missing id clears out, and the AAX tag follows the id either way.
void attachButtonToParameter (std::unique_ptr<PolledButtonAttachment>& out,
                              juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                              juce::Button& button)
{
    if (auto* parameter = state.getParameter (parameterId))
        out = std::make_unique<PolledButtonAttachment> (*parameter, button);
    else
        out.reset();
    tagUnderAax (button, state, parameterId);
}

// For example 42.4 gives "42%" and 42.6 gives "43%"; the value is shown as it stands, with no
// scaling.
juce::String formatDriveText (double value)
{
    return juce::String (juce::roundToInt (value)) + "%";
}

// The outer clamp keeps the result in 0..1 even if the parameter's range is narrower than 0..6 ms.
// With a linear 0..6 ms range, 9 ms clamps to 6 and gives 1.0, 3 ms gives 0.5, and NaN gives 0.
float phaseDelayToNormalised (const juce::RangedAudioParameter& parameter, float ms)
{
    // A value that is not a number would reach the host as one; treat it as no delay.
    const auto clamped = std::isfinite (ms) ? juce::jlimit (0.0f, maximumPhaseDelayMs, ms) : 0.0f;
    return juce::jlimit (0.0f, 1.0f, parameter.getNormalisableRange().convertTo0to1 (clamped));
}
} // namespace EditorControls

namespace
{
constexpr float mainReadoutHeight = 18.0f;
constexpr float bigReadoutHeight = 40.0f;
constexpr float settingsReadoutHeight = 16.0f;
constexpr float developerReadoutHeight = 18.0f;
constexpr float captionFontHeight = 28.0f;
constexpr float panelCaptionFontHeight = 16.0f;
constexpr int faderDragPixels = 425;
constexpr double thumbWidth = 40.0, thumbHeight = 46.0;

// Besides JUCE's own text format (no decimals, a % suffix), two flags go into the knob's
// properties; each of the three display setups writes both flags, so a knob set up twice never
// keeps a stale one.
void setupPercentDisplay (InteractiveSlider& knob)
{
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix ("%");
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", true);
}

void setupHertzDisplay (InteractiveSlider& knob)
{
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix (" Hz");
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", false);
}

// Two decimals: 1.25 shows as "1.25" followed by the suffix, and an empty suffix leaves the bare
// number.
void setupSuffixDisplay (InteractiveSlider& knob, const juce::String& suffix)
{
    knob.setNumDecimalPlacesToDisplay (2);
    knob.setTextValueSuffix (suffix);
    knob.getProperties().set ("integerDisplay", false);
    knob.getProperties().set ("percentDisplay", false);
}

// JUCE's own text box is hidden; the read-out colour still travels on textBoxTextColourId, and
// callers that want another colour set it after this call.
void configureKnob (InteractiveSlider& knob, const juce::String& knobType, float readoutHeight,
                    juce::Colour readout)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.getProperties().set ("knob_type", knobType);
    knob.readoutFontHeight = readoutHeight;
    knob.setColour (juce::Slider::textBoxTextColourId, readout);
}

void configureCaption (juce::Label& label, const juce::String& text, const juce::Font& font,
                       juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centred);
}

// A developer knob writes its tuning value straight into the processor; the audio thread reads
// it at its next block. Nothing is saved and no change notice is raised.
void wireTuningKnob (InteractiveSlider& knob, std::atomic<float>& target, float minimum, float maximum)
{
    // Captures the knob and the target by reference, so both must outlive the knob's callback. A
    // non-finite value is dropped and any other is clamped, e.g. 600 on a 0..400 knob stores 400.
    knob.onValueChange = [&knob, &target, minimum, maximum]
    {
        const auto value = (float)knob.getValue();
        if (std::isfinite (value))
            target.store (juce::jlimit (minimum, maximum, value));
    };
}
} // namespace

// The three knob setups differ only in parent (editor, settingsPanel, developerPanel) and in
// read-out height and colour.
void ZorvathAudioProcessorEditor::setupKnob (InteractiveSlider& knob, const juce::String& knobType,
                                             float readoutHeight)
{
    addAndMakeVisible (knob);
    configureKnob (knob, knobType, readoutHeight, Palette::textGrey);
}

void ZorvathAudioProcessorEditor::setupSettingsKnob (InteractiveSlider& knob, const juce::String& knobType)
{
    settingsPanel.addAndMakeVisible (knob);
    configureKnob (knob, knobType, settingsReadoutHeight, Palette::darkGrey);
}

void ZorvathAudioProcessorEditor::setupDeveloperKnob (InteractiveSlider& knob, const juce::String& knobType)
{
    developerPanel.addAndMakeVisible (knob);
    configureKnob (knob, knobType, developerReadoutHeight, juce::Colours::white);
}

// The thumb image name and its size ride along as properties of the fader.
void ZorvathAudioProcessorEditor::setupLinearFader (juce::Slider& fader, const juce::String& thumbImage)
{
    addAndMakeVisible (fader);
    fader.setSliderStyle (juce::Slider::LinearHorizontal);
    fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // A drag moves the value from where it was; a click never jumps to the mouse.
    fader.setSliderSnapsToMousePosition (false);
    fader.setMouseDragSensitivity (faderDragPixels);
    fader.getProperties().set ("linear_thumb_image", thumbImage);
    fader.getProperties().set ("linear_thumb_w", thumbWidth);
    fader.getProperties().set ("linear_thumb_h", thumbHeight);
}

// The caption lets clicks through, so a press on it reaches whatever lies beneath.
void ZorvathAudioProcessorEditor::setupCaptionLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    configureCaption (label, text, makeJostBlackFont (captionFontHeight), Palette::textGrey);
    label.setInterceptsMouseClicks (false, false);
}

void ZorvathAudioProcessorEditor::setupSettingsCaption (juce::Label& label, const juce::String& text)
{
    settingsPanel.addAndMakeVisible (label);
    configureCaption (label, text, makeMontserratMediumFont (panelCaptionFontHeight), Palette::textGrey);
    label.setInterceptsMouseClicks (false, false);
}

// Unlike the other captions, a developer caption keeps JUCE's default and takes clicks itself.
void ZorvathAudioProcessorEditor::setupDeveloperCaption (juce::Label& label, const juce::String& text)
{
    developerPanel.addAndMakeVisible (label);
    configureCaption (label, text, makeMontserratMediumFont (panelCaptionFontHeight), juce::Colours::white);
}

// The editor listens to the button as well as binding it, so its own button callback runs
// alongside the attachment.
void ZorvathAudioProcessorEditor::setupSettingsToggle (BarButton& button, const juce::String& parameterId,
                                                       std::unique_ptr<ButtonAttachment>& attachment)
{
    settingsPanel.addAndMakeVisible (button);
    button.addListener (this);
    button.setClickingTogglesState (true);
    attachButtonToParameter (attachment, processor.valueTreeState, parameterId, button);
}

// Each row names the knob, its parameter, its drawing type, read-out height, value-text setup
// (nullptr keeps JUCE's default text), its slot in sliderAttachments and its caption.
void ZorvathAudioProcessorEditor::setupMainControls()
{
    auto& state = processor.valueTreeState;

    struct MainKnob
    {
        InteractiveSlider& knob;
        const char* parameterId;
        const char* knobType;
        float readoutHeight;
        void (*valueText) (InteractiveSlider&);
        SliderAttachmentIndex attachment;
        juce::Label& caption;
        const char* captionText;
    };

    const MainKnob knobs[] = {
        {lowResoKnob, ParameterIds::bassAmplitude, "knobPurpleSmall", mainReadoutHeight, setupPercentDisplay,
         bassAmplitudeAttachment, lowResoCaption, "RESO"},
        {lowGritKnob, ParameterIds::big, "knobPurpleSmall", mainReadoutHeight, setupPercentDisplay,
         bigAttachment, lowGritCaption, "GRIT"},
        {lowMixKnob, ParameterIds::bassDriveAmount, "knobPurpleSmall", mainReadoutHeight, setupPercentDisplay,
         bassDriveAmountAttachment, lowMixCaption, "MIX"},
        {lowFrequencyKnob, ParameterIds::bassFrequency, "knobPurpleBig", bigReadoutHeight, setupHertzDisplay,
         bassFrequencyAttachment, lowFrequencyCaption, "FREQ LOW"},
        {outputKnob, ParameterIds::outputGain, "knobWhiteSmall", mainReadoutHeight, nullptr,
         outputGainAttachment, outputCaption, "OUT"},
        {highFrequencyKnob, ParameterIds::mainDriveFrequency, "knobBlueBig", bigReadoutHeight,
         setupHertzDisplay, mainDriveFrequencyAttachment, highFrequencyCaption, "FREQ HI"},
        {highWidthKnob, ParameterIds::mainDriveQ, "knobBlueSmall", mainReadoutHeight, setupPercentDisplay,
         mainDriveQAttachment, highWidthCaption, "WIDTH"},
        {highMixKnob, ParameterIds::mainDriveAmount, "knobBlueSmall", mainReadoutHeight, setupPercentDisplay,
         mainDriveAmountAttachment, highMixCaption, "MIX"},
    };

    for (const auto& k : knobs)
    {
        setupKnob (k.knob, k.knobType, k.readoutHeight);
        // Only the OUT row has no value-text setup.
        if (k.valueText != nullptr)
            k.valueText (k.knob);
        // The OUT knob is white: its read-out is dark and its caption white.
        if (&k.knob == &outputKnob)
            k.knob.setColour (juce::Slider::textBoxTextColourId, Palette::darkGrey);
        // Each row must name its own slot: binding into a slot already filled replaces the earlier
        // attachment.
        attachKnobToParameter (sliderAttachments[(size_t)k.attachment], state, k.parameterId, k.knob);
        setupCaptionLabel (k.caption, k.captionText);
        // Must follow setupCaptionLabel, which sets the grey this overrides.
        if (&k.knob == &outputKnob)
            k.caption.setColour (juce::Label::textColourId, juce::Colours::white);
    }

    setupLinearFader (lowDriveFader, "sliderPurple");
    attachFaderToParameter (sliderAttachments[bassDriveAttachment], state, ParameterIds::bassDrive,
                            lowDriveFader);
    setupCaptionLabel (lowDriveCaption, "DRIVE");
    // The ValueLabelFader is handed the fader, its caption, a text function that formats the
    // fader's current value through formatDriveText, and "DRIVE" as the idle text.
    lowDriveLabelFader = std::make_unique<ValueLabelFader> (
        lowDriveFader, lowDriveCaption, [this] { return formatLowDriveText(); },
        ValueLabelFader::Mode::showIdleText, "DRIVE");
    lowDriveLabelFader->setLabelFontAndColour (makeJostBlackFont (captionFontHeight), Palette::textGrey);

    setupLinearFader (highDriveFader, "sliderBlue");
    attachFaderToParameter (sliderAttachments[mainDriveSaturationAttachment], state,
                            ParameterIds::mainDriveSaturation, highDriveFader);
    setupCaptionLabel (highDriveCaption, "DRIVE");
    highDriveLabelFader = std::make_unique<ValueLabelFader> (
        highDriveFader, highDriveCaption, [this] { return formatHighDriveText(); },
        ValueLabelFader::Mode::showIdleText, "DRIVE");
    highDriveLabelFader->setLabelFontAndColour (makeJostBlackFont (captionFontHeight), Palette::textGrey);
}

void ZorvathAudioProcessorEditor::setupSettingsKnobs()
{
    auto& state = processor.valueTreeState;

    setupSettingsKnob (inputKnob, "legacyWhite");
    attachKnobToParameter (sliderAttachments[inputGainAttachment], state, ParameterIds::inputGain, inputKnob);
    setupSettingsCaption (inputCaption, "in");

    setupSettingsKnob (globalMixKnob, "legacyWhite");
    // The 0..100 range with 0.01 steps and a value of 100 are set before binding; the asynchronous
    // change notice is delivered only after this function returns.
    globalMixKnob.setRange (0.0, 100.0, 0.01);
    setupPercentDisplay (globalMixKnob);
    globalMixKnob.setValue (100.0, juce::sendNotificationAsync);
    attachKnobToParameter (sliderAttachments[globalMixAttachment], state, ParameterIds::globalMix,
                           globalMixKnob);
    setupSettingsCaption (globalMixCaption, "mix");

    // No range is set for headroom here, unlike the mix knob.
    setupSettingsKnob (headroomKnob, "legacyWhite");
    setupPercentDisplay (headroomKnob);
    attachKnobToParameter (sliderAttachments[headroomAttachment], state, ParameterIds::headroom,
                           headroomKnob);
    setupSettingsCaption (headroomCaption, "headroom");
}

void ZorvathAudioProcessorEditor::setupDeveloperKnobs()
{
    struct DeveloperKnob
    {
        InteractiveSlider& knob;
        const char* knobType;
        std::atomic<float>& target;
        double minimum, maximum, interval;
    };

    // Each row couples a knob to one of the processor's atomic tuning values with its range and
    // step; the same range bounds what wireTuningKnob stores.
    const DeveloperKnob knobs[] = {
        {tuningDriveKnob, "knobPurpleSmall", processor.gritDriveScale, 0.0, 400.0, 0.01},
        {tuningMixKnob, "knobPurpleSmall", processor.gritMixScale, 0.0, 400.0, 0.01},
        {tuningLimitKnob, "legacyWhite", processor.gritFrequencyLimit, 10.0, 500.0, 0.01},
        {tuningHpKnob, "knobPurpleSmall", processor.gritHighPassFactor, 0.5, 2.0, 0.001},
        {tuningLpKnob, "knobPurpleSmall", processor.gritLowPassFactor, 3.0, 10.0, 0.001},
        {tuningBiasKnob, "legacyWhite", processor.gritBias, 0.0, 0.5, 0.001},
    };

    for (const auto& k : knobs)
    {
        setupDeveloperKnob (k.knob, k.knobType);
        // Drive and mix read as whole percents, the limit in whole hertz, bias as a bare
        // two-decimal number, and the two filter factors with an "x" suffix.
        if (&k.knob == &tuningDriveKnob || &k.knob == &tuningMixKnob)
            setupPercentDisplay (k.knob);
        else if (&k.knob == &tuningLimitKnob)
            setupHertzDisplay (k.knob);
        else if (&k.knob == &tuningBiasKnob)
            setupSuffixDisplay (k.knob, {});
        else
            setupSuffixDisplay (k.knob, "x");

        // The two white knobs need a dark read-out.
        if (&k.knob == &tuningBiasKnob)
            k.knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
        k.knob.setRange (k.minimum, k.maximum, k.interval);
        if (&k.knob == &tuningLimitKnob)
            k.knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);

        // Opening the editor shows the current values and writes nothing back.
        k.knob.setValue (k.target.load(), juce::dontSendNotification);
        // Wiring after the initial setValue keeps that call from reaching the processor, whatever
        // notification it sent.
        wireTuningKnob (k.knob, k.target, (float)k.minimum, (float)k.maximum);
    }

    setupDeveloperCaption (tuningDriveCaption, "DRIVE");
    setupDeveloperCaption (tuningMixCaption, "MIX");
    setupDeveloperCaption (tuningLimitCaption, "LIMIT");
    setupDeveloperCaption (tuningHpCaption, "HP X");
    setupDeveloperCaption (tuningLpCaption, "LP X");
    setupDeveloperCaption (tuningBiasCaption, "BIAS");
}

void ZorvathAudioProcessorEditor::moveControlsToTheirParameters()
{
    // Checked first, so a call that arrives while the editor is being torn down touches no
    // attachment.
    if (beingDestroyed.load())
        return;

    // Empty slots are skipped: a slot stays empty when its id named no parameter or when it was
    // never bound.
    for (auto& attachment : sliderAttachments)
        if (attachment != nullptr)
            attachment->followParameter();
    // The three button attachments sit outside sliderAttachments, so they are listed here by hand;
    // any of them may be null.
    for (auto* attachment : {bypassAttachment.get(), trafoAttachment.get(), polarityAttachment.get()})
        if (attachment != nullptr)
            attachment->followParameter();
    // The phase delay control has no attachment and is told about its source directly, after the
    // others.
    phaseDelayControl.sourceChanged();
}

// Null when the id names no parameter; each phase-delay method below then does nothing or returns
// 0.
juce::RangedAudioParameter* ZorvathAudioProcessorEditor::findParameter (const juce::String& id) const
{
    return processor.valueTreeState.getParameter (id);
}

// Maps the parameter's normalised value back through its range: 0.5 on a linear 0..6 ms range
// gives 3 ms.
float ZorvathAudioProcessorEditor::getPhaseDelayMs()
{
    if (auto* parameter = findParameter (ParameterIds::msDelayForPhase))
        return parameter->getNormalisableRange().convertFrom0to1 (parameter->getValue());
    return 0.0f;
}

// Goes through phaseDelayToNormalised, so out-of-range or non-finite input never reaches the host.
void ZorvathAudioProcessorEditor::setPhaseDelayMs (float ms)
{
    if (auto* parameter = findParameter (ParameterIds::msDelayForPhase))
        parameter->setValueNotifyingHost (EditorControls::phaseDelayToNormalised (*parameter, ms));
}

// Callers bracket a run of setPhaseDelayMs calls between this and endPhaseDelayGesture so the host
// sees one gesture; each begin needs its matching end.
void ZorvathAudioProcessorEditor::beginPhaseDelayGesture()
{
    if (auto* parameter = findParameter (ParameterIds::msDelayForPhase))
        parameter->beginChangeGesture();
}

void ZorvathAudioProcessorEditor::endPhaseDelayGesture()
{
    if (auto* parameter = findParameter (ParameterIds::msDelayForPhase))
        parameter->endChangeGesture();
}

// Reads the fader rather than the parameter, so the text follows the fader as it moves.
juce::String ZorvathAudioProcessorEditor::formatLowDriveText()
{
    return EditorControls::formatDriveText (lowDriveFader.getValue());
}

juce::String ZorvathAudioProcessorEditor::formatHighDriveText()
{
    return EditorControls::formatDriveText (highDriveFader.getValue());
}
