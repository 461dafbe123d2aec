/*
 * Builds the host-facing parameter list: small factories attach a formatter and parser to each
 * float or bool parameter, and createParameterLayout groups all 18 parameters into General,
 * Advanced and Character in the order of ParameterIds::layoutOrder.
 */
#include "engine/ParameterLayout.h"

#include "engine/ParameterIds.h"
#include "engine/ParameterTextDetail.h"
#include "engine/PiecewiseFrequencyRange.h"

namespace
{
using Attributes = juce::AudioParameterFloatAttributes;
using ValueToText = std::function<juce::String (float, int)>;
using TextToValue = std::function<float (const juce::String&)>;

// A formatter and the parser used for typed text in the same unit.
struct FloatFamily
{
    ValueToText toText;
    TextToValue fromText;
};

// The formatters ignore JUCE's maximum-length argument; decibel, millisecond and hertz share one
// parser, while percent serves 0 to 100 ranges and unitPercent serves 0 to 1 ranges, both labelled
// %, so each has its own parser.
const FloatFamily decibel{[] (float v, int) { return ParameterText::decibelText (v); },
                          ParameterText::parseValueWithUnit};
const FloatFamily millisecond{[] (float v, int) { return ParameterText::millisecondText (v); },
                              ParameterText::parseValueWithUnit};
const FloatFamily percent{[] (float v, int) { return ParameterText::percentText (v); },
                          ParameterText::parsePercent};
const FloatFamily unitPercent{[] (float v, int) { return ParameterText::unitPercentText (v); },
                              ParameterText::parseUnitPercent};
const FloatFamily hertz{[] (float v, int) { return ParameterText::hertzText (v); },
                        ParameterText::parseValueWithUnit};

// The family's two functions become the parameter's string conversions; every ParameterID here
// carries version hint 0.
std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name,
                                                      juce::NormalisableRange<float> range,
                                                      float defaultValue, const char* label,
                                                      const FloatFamily& family)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{id, 0}, name, std::move (range),
                                                        defaultValue,
                                                        Attributes()
                                                            .withLabel (label)
                                                            .withStringFromValueFunction (family.toText)
                                                            .withValueFromStringFunction (family.fromText));
}

// A range given only by its two ends has no step and no skew, so the value moves continuously and
// linearly between them.
std::unique_ptr<juce::AudioParameterFloat> makeLinear (const char* id, const char* name, float minimum,
                                                       float maximum, float defaultValue, const char* label,
                                                       const FloatFamily& family)
{
    return makeFloat (id, name, {minimum, maximum}, defaultValue, label, family);
}

// Every bool shows the same on/off text; only the parser varies, so Phase Flip can use
// parsePolarity instead of parseOnOff.
std::unique_ptr<juce::AudioParameterBool> makeBool (const char* id, const char* name, bool defaultValue,
                                                    std::function<bool (const juce::String&)> fromText)
{
    return std::make_unique<juce::AudioParameterBool> (
        juce::ParameterID{id, 0}, name, defaultValue,
        juce::AudioParameterBoolAttributes()
            .withStringFromValueFunction ([] (bool v, int) { return ParameterText::onOffText (v); })
            .withValueFromStringFunction (std::move (fromText)));
}

// The group's id and name are as given, with "/" as the separator between nested group names.
std::unique_ptr<juce::AudioProcessorParameterGroup> makeGroup (const char* id, const char* name)
{
    return std::make_unique<juce::AudioProcessorParameterGroup> (id, name, "/");
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace id = ParameterIds;

    // The addChild calls list General's four, then Advanced's five, then Character's nine
    // parameters; a parameter moved here no longer sits at its LayoutIndex position.
    auto general = makeGroup ("general", "General");
    general->addChild (makeBool (id::bypassOn, "Bypass", false, ParameterText::parseOnOff),
                       makeLinear (id::inputGain, "Input", -24.0f, 24.0f, 0.0f, "dB", decibel),
                       makeLinear (id::outputGain, "Output", -36.0f, 36.0f, 0.0f, "dB", decibel),
                       makeLinear (id::headroom, "Headroom", 0.0f, 1.0f, 0.5f, "%", unitPercent));

    auto advanced = makeGroup ("advanced", "Advanced");
    // The delay moves in 0.01 ms steps between 0 and 6 ms, so values snap to hundredths of a
    // millisecond.
    advanced->addChild (
        makeBool (id::trafoOn, "Trafo", true, ParameterText::parseOnOff),
        makeBool (id::wetPolarity, "Phase Flip", false, ParameterText::parsePolarity),
        makeFloat (id::msDelayForPhase, "Delay (ms)", {0.0f, 6.0f, 0.01f}, 0.0f, "ms", millisecond),
        makeLinear (id::globalMix, "Global Mix", 0.0f, 100.0f, 100.0f, "%", percent),
        // JUCE's own choice behaviour: the text is the choice name, typed text selects the
        // choice with exactly that name and anything else clamps to index 0.
        std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{id::clipMode, 0}, "Limiter Mode",
                                                      juce::StringArray{"OFF", "SAFE", "AGGRO"}, 0));

    // Both frequency ranges come from the piecewise helper with a low end, a middle value and a
    // high end; each default is that middle value, 50 Hz for LOW and 2000 Hz for HI.
    auto character = makeGroup ("character", "Character");
    character->addChild (
        makeFloat (id::bassFrequency, "LOW Frequency",
                   Tovrin::dsp::makePiecewiseFrequencyRange (10.0f, 50.0f, 240.0f), 50.0f, "Hz", hertz),
        makeLinear (id::bassAmplitude, "LOW Reso", 0.0f, 100.0f, 0.0f, "%", percent),
        makeLinear (id::bassDrive, "LOW Drive", 0.0f, 100.0f, 0.0f, "%", percent),
        makeLinear (id::bassDriveAmount, "LOW Mix", 0.0f, 1.0f, 1.0f, "%", unitPercent),
        makeLinear (id::big, "LOW Grit", 0.0f, 100.0f, 0.0f, "%", percent),
        makeFloat (id::mainDriveFrequency, "HI Frequency",
                   Tovrin::dsp::makePiecewiseFrequencyRange (20.0f, 2000.0f, 20000.0f), 2000.0f, "Hz", hertz),
        makeLinear (id::mainDriveQ, "HI Width", 0.0f, 100.0f, 50.0f, "%", percent),
        makeLinear (id::mainDriveSaturation, "HI Drive", 0.0f, 100.0f, 0.0f, "%", percent),
        makeLinear (id::mainDriveAmount, "HI Mix", 0.0f, 1.0f, 1.0f, "%", unitPercent));

    // Adding the groups in this order keeps General, Advanced, Character as the top-level order
    // the host sees.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (general), std::move (advanced), std::move (character));
    return layout;
}
