/*
 * Tests the parameter layout as a host sees it, through a real processor. It checks the groups and
 * their order, the names, defaults and labels, the raw value pointers, conversions between value
 * and text, the text parsers, the piecewise frequency range and the stored order of tracked ids.
 * The fixture helpers go from plain values to normalised values to text and back, the same path a
 * host takes through getText and getValueForText.
 */
#include "engine/ParameterLayout.h"
#include "engine/ParameterIds.h"
#include "engine/ParameterTextDetail.h"
#include "engine/PiecewiseFrequencyRange.h"
#include "engine/ZorvathAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One processor gives the real parameters with the ranges and text functions a host sees.
class ParameterLayoutTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const char* id)
    {
        // Looks the parameter up by id in valueTreeState.
        auto* p = processor.valueTreeState.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    juce::String textAt (const char* id, float plainValue)
    {
        auto& p = parameter (id);
        // Text is produced from the normalised value, so the parameter's range mapping takes part
        // in every text check.
        return p.getText (p.convertTo0to1 (plainValue), 0);
    }

    float plainFromText (const char* id, const juce::String& text)
    {
        auto& p = parameter (id);
        // Parses to a normalised value and maps it back to plain units, so out-of-range text ends
        // up clamped by the range.
        return p.convertFrom0to1 (p.getValueForText (text));
    }

    // gtest builds a new fixture for each TEST_F, so every test starts from a freshly built
    // processor.
    ZorvathAudioProcessor processor;
};

TEST_F (ParameterLayoutTest, GroupsHoldTheParametersInHostOrder)
{
    const auto& groups = processor.getParameterTree().getSubgroups (false);
    // getSubgroups (false) returns only the direct child groups.
    ASSERT_EQ (groups.size(), 3);
    EXPECT_EQ (groups[0]->getID(), "general");
    EXPECT_EQ (groups[0]->getName(), "General");
    EXPECT_EQ (groups[1]->getID(), "advanced");
    EXPECT_EQ (groups[2]->getID(), "character");
    EXPECT_EQ (groups[2]->getName(), "Character");
    EXPECT_EQ (groups[0]->getSeparator(), "/");

    const auto& parameters = processor.getParameters();
    // The flat host list has 18 parameters, in layoutOrder, each automatable and none a meta
    // parameter.
    ASSERT_EQ (parameters.size(), 18);
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, ParameterIds::layoutOrder[(size_t)i]);
        EXPECT_TRUE (parameters[i]->isAutomatable());
        EXPECT_FALSE (parameters[i]->isMetaParameter());
    }
}

TEST_F (ParameterLayoutTest, DefaultsNamesAndLabels)
{
    struct Case
    {
        const char* id;
        const char* name;
        float defaultPlain;
        const char* label;
    };
    const Case cases[] = {
        {"bypassOn", "Bypass", 0.0f, ""},
        {"inputGain", "Input", 0.0f, "dB"},
        {"outputGain", "Output", 0.0f, "dB"},
        {"headroom", "Headroom", 0.5f, "%"},
        {"trafoOn", "Trafo", 1.0f, ""},
        {"wetPolarity", "Phase Flip", 0.0f, ""},
        {"msDelayForPhase", "Delay (ms)", 0.0f, "ms"},
        {"globalMix", "Global Mix", 100.0f, "%"},
        {"clipMode", "Limiter Mode", 0.0f, ""},
        {"bassFrequency", "LOW Frequency", 50.0f, "Hz"},
        {"bassAmplitude", "LOW Reso", 0.0f, "%"},
        {"bassDrive", "LOW Drive", 0.0f, "%"},
        {"bassDriveAmount", "LOW Mix", 1.0f, "%"},
        {"big", "LOW Grit", 0.0f, "%"},
        {"mainDriveFrequency", "HI Frequency", 2000.0f, "Hz"},
        {"mainDriveQ", "HI Width", 50.0f, "%"},
        {"mainDriveSaturation", "HI Drive", 0.0f, "%"},
        {"mainDriveAmount", "HI Mix", 1.0f, "%"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = parameter (c.id);
        EXPECT_EQ (p.getName (64), c.name);
        EXPECT_EQ (p.getLabel(), c.label);
        // The default is stored normalised, so it is converted back before comparing plain values.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getDefaultValue()), c.defaultPlain);
    }
}

TEST_F (ParameterLayoutTest, RawValuesFollowTheLayoutOrder)
{
    // rawParameterValues is indexed by layout position and must hold the same pointers the value
    // tree hands out.
    for (size_t i = 0; i < ParameterIds::numParameters; ++i)
    {
        ASSERT_NE (processor.rawParameterValues[i], nullptr);
        EXPECT_EQ (processor.rawParameterValues[i],
                   processor.valueTreeState.getRawParameterValue (ParameterIds::layoutOrder[i]));
    }
    EXPECT_FLOAT_EQ (processor.rawParameterValues[ParameterIds::mainDriveQIndex]->load(), 50.0f);
}

TEST_F (ParameterLayoutTest, ValueToText)
{
    struct Case
    {
        const char* id;
        float plain;
        const char* text;
    };
    // Gains show two decimals (-0.006 becomes "-0.01 dB"), percentages and frequencies show whole
    // numbers (6324.555 becomes "6325"), and switches and clipMode show names.
    const Case cases[] = {
        {"inputGain", -0.004f, "0.00 dB"}, {"inputGain", -0.006f, "-0.01 dB"},
        {"inputGain", -3.5f, "-3.50 dB"},  {"headroom", 0.505f, "50%"}, // 50.5 rounds to the even integer
        {"headroom", 0.5f, "50%"},         {"globalMix", 100.0f, "100%"},
        {"bassDrive", 49.6f, "50%"},       {"msDelayForPhase", 1.25f, "1.25 ms"},
        {"bassFrequency", 50.0f, "50 Hz"}, {"mainDriveFrequency", 6324.555f, "6325 Hz"},
        {"bypassOn", 1.0f, "On"},          {"trafoOn", 0.0f, "Off"},
        {"wetPolarity", 1.0f, "On"},       {"clipMode", 0.0f, "OFF"},
        {"clipMode", 1.0f, "SAFE"},        {"clipMode", 2.0f, "AGGRO"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (textAt (c.id, c.plain), c.text) << c.id << " at " << c.plain;
}

TEST (ParameterTextTest, PercentTextClampsOutOfRangeValues)
{
    // percentText clamps to 0-100. unitPercentText scales by 100 first, so 1.7 gives 170, which
    // clamps to "100%".
    EXPECT_EQ (ParameterText::percentText (140.0f), "100%");
    EXPECT_EQ (ParameterText::percentText (-3.0f), "0%");
    EXPECT_EQ (ParameterText::unitPercentText (1.7f), "100%");
}

TEST (ParameterTextTest, ParseValueWithUnit)
{
    struct Case
    {
        const char* text;
        float value;
    };
    // Surrounding spaces, a leading +, a k prefix (times 1000, any case) and unit suffixes are
    // accepted. Exponents, commas, repeated signs, nan, inf and empty or letter-only text give 0.
    // 1.234567kHz comes out as 1234.57.
    const Case cases[] = {
        {" -3.5 dB ", -3.5f}, {"+6db", 6.0f},
        {"2.5kHz", 2500.0f},  {"1.234567kHz", 1234.57f},
        {"1000kHz", 0.0f},    {"1.5.3kHz", 1500.0f},
        {"1.5.3", 0.0f},      {"12 Hz", 12.0f},
        {"5ms", 5.0f},        {"10 sec", 10.0f},
        {"10s", 10.0f},       {"2x", 2.0f},
        {".5", 0.5f},         {"-", 0.0f},
        {"1e3", 0.0f},        {"1,5", 0.0f},
        {"--5", 0.0f},        {"", 0.0f},
        {"50%", 50.0f},       {"abc", 0.0f},
        {"2khz", 2000.0f},    {"nan", 0.0f},
        {"inf", 0.0f},        {"5-", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ParameterText::parseValueWithUnit (c.text), c.value) << "'" << c.text << "'";
}

TEST_F (ParameterLayoutTest, TextToValueThroughTheParameters)
{
    struct Case
    {
        const char* id;
        const char* text;
        float plain;
    };
    // Parsed values are clamped by the range. For example, "abc" on bassFrequency parses to 0 and
    // clamps to 10, and "2khz" on inputGain gives 2000 and clamps to 24. clipMode names match
    // case-sensitively, so "safe" gives 0.
    const Case cases[] = {
        {"bassDrive", "150%", 100.0f},       {"bassDrive", "-5", 0.0f},
        {"headroom", "50%", 0.5f},           {"headroom", "250", 1.0f},
        {"inputGain", "abc", 0.0f},          {"bassFrequency", "abc", 10.0f},
        {"inputGain", "2khz", 24.0f},        {"mainDriveFrequency", "2.5 kHz", 2500.0f},
        {"msDelayForPhase", "1.234", 1.23f}, {"clipMode", "SAFE", 1.0f},
        {"clipMode", "safe", 0.0f},          {"clipMode", "x", 0.0f},
        {"clipMode", "AGGRO", 2.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (plainFromText (c.id, c.text), c.plain, 1.0e-4f) << c.id << " '" << c.text << "'";
}

TEST (ParameterTextTest, SwitchParsers)
{
    struct Case
    {
        const char* text;
        bool onOff;
        bool polarity;
    };
    // parseOnOff takes on, true and 1, trimmed and in any case, and nothing else, so "yes" and
    // "11" give false. parsePolarity gives true for on, flip, 180 and none but not for true or 1.
    const Case cases[] = {
        {" ON ", true, true},     {"True", true, false}, {" 1 ", true, false},  {"yes", false, false},
        {"0", false, false},      {"off", false, false}, {"11", false, false},  {"Flip", false, true},
        {"180", false, true},     {"on", true, true},    {"None", false, true}, {"Off", false, false},
        {"normal", false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ParameterText::parseOnOff (c.text), c.onOff) << "'" << c.text << "'";
        EXPECT_EQ (ParameterText::parsePolarity (c.text), c.polarity) << "'" << c.text << "'";
    }
}

TEST (PiecewiseFrequencyRangeTest, MapsBothWays)
{
    // The arguments are minimum, middle and maximum, with the middle at normalised 0.5.
    const auto low = Tovrin::dsp::makePiecewiseFrequencyRange (10.0f, 50.0f, 240.0f);
    const auto high = Tovrin::dsp::makePiecewiseFrequencyRange (20.0f, 2000.0f, 20000.0f);

    EXPECT_EQ (low.convertFrom0to1 (0.5f), 50.0f);
    EXPECT_FLOAT_EQ (low.convertFrom0to1 (1.0f), 240.0f);
    // 0.25 gives 30, the arithmetic mean of 10 and 50, so the lower half is linear.
    EXPECT_FLOAT_EQ (low.convertFrom0to1 (0.25f), 30.0f);
    EXPECT_FLOAT_EQ (low.convertFrom0to1 (0.0f), 10.0f);
    // 0.75 gives 6324.555, the geometric mean of 2000 and 20000.
    EXPECT_NEAR (high.convertFrom0to1 (0.75f), 6324.555f, 0.01f);
    EXPECT_EQ (high.convertFrom0to1 (0.5f), 2000.0f);

    EXPECT_FLOAT_EQ (low.convertTo0to1 (30.0f), 0.25f);
    EXPECT_FLOAT_EQ (high.convertTo0to1 (2000.0f), 0.5f);
    // Values outside the range clamp to 0 and 1.
    EXPECT_FLOAT_EQ (low.convertTo0to1 (5.0f), 0.0f);
    EXPECT_FLOAT_EQ (low.convertTo0to1 (1000.0f), 1.0f);
    EXPECT_FLOAT_EQ (high.convertTo0to1 (25000.0f), 1.0f);

    // 0.0625 is exact in binary, so this checks exactly 17 points from 0 to 1.
    for (float x = 0.0f; x <= 1.0f; x += 0.0625f)
        EXPECT_NEAR (high.convertTo0to1 (high.convertFrom0to1 (x)), x, 1.0e-5f);

    // No interval and a skew of 1 leave the mapping entirely to the piecewise conversion
    // functions.
    EXPECT_EQ (low.interval, 0.0f);
    EXPECT_EQ (low.skew, 1.0f);
}

// Position i is baseline entry i and modified-mask bit i in every stored host state: the order
// is part of the file format, so every position is pinned, not derived from the layout.
TEST (ParameterIdsTest, TrackedOrderIsTheStoredFormatsOrder)
{
    const char* const storedOrder[] = {
        "inputGain",          "bassFrequency", "outputGain",          "headroom",        // 0-3
        "bassAmplitude",      "bassDrive",     "bassDriveAmount",     "big",             // 4-7
        "mainDriveFrequency", "mainDriveQ",    "mainDriveSaturation", "mainDriveAmount", // 8-11
        "clipMode",           "trafoOn",       "wetPolarity",         "msDelayForPhase", // 12-15
        "globalMix",                                                                     // 16
    };
    // 17 tracked ids against 18 parameters; bypassOn is the one id the layout has that is not
    // tracked.
    ASSERT_EQ (std::size (storedOrder), ParameterIds::trackedOrder.size());
    for (size_t i = 0; i < std::size (storedOrder); ++i)
        EXPECT_STREQ (ParameterIds::trackedOrder[i], storedOrder[i]) << "position " << i;
}
} // namespace
