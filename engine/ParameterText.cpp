#include "engine/ParameterTextDetail.h"

#include <cmath>

namespace ParameterText
{
namespace
{
// Drops at most one unit suffix. The tests run in this order so that "ms" wins over "s",
// "khz" over "hz" and "sec" over "s". Returns true when a suffix was dropped and the rest needs
// trimming again; the "khz" case already leaves the final number text.
bool stripUnitSuffix (juce::String& text)
{
    auto endsWith = [&text] (const char* suffix) { return text.endsWithIgnoreCase (suffix); };

    if (text.endsWithChar ('%'))
        text = text.dropLastCharacters (1);
    else if (endsWith ("db") || endsWith ("ms"))
        text = text.dropLastCharacters (2);
    else if (endsWith ("khz"))
    {
        // Lenient read before scaling, then written back as JUCE writes a double
        // (six significant digits), which the strict check below then judges.
        const double kilohertz = text.dropLastCharacters (3).trim().getDoubleValue();
        text = juce::String (kilohertz * 1000.0);
        return false;
    }
    else if (endsWith ("hz"))
        text = text.dropLastCharacters (2);
    else if (endsWith ("sec"))
        text = text.dropLastCharacters (3);
    else if (endsWith ("s") || endsWith ("x"))
        text = text.dropLastCharacters (1);
    else
        return false;

    return true;
}

bool isPlainDecimal (const juce::String& text)
{
    bool seenDot = false;
    bool seenDigit = false;
    int position = 0;

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++position)
    {
        const auto c = p.getAndAdvance();
        if (c >= '0' && c <= '9')
            seenDigit = true;
        else if ((c == '+' || c == '-') && position == 0)
            continue;
        else if (c == '.' && !seenDot)
            seenDot = true;
        else
            return false;
    }
    return seenDigit;
}
} // namespace

float parseValueWithUnit (const juce::String& input)
{
    auto text = input.trim();
    if (stripUnitSuffix (text))
        text = text.trim();

    if (!isPlainDecimal (text))
        return 0.0f;

    const double value = text.getDoubleValue();
    return std::isfinite (value) ? static_cast<float> (value) : 0.0f;
}

juce::String decibelText (float value)
{
    auto text = juce::String (value, 2);
    if (text == "-0.00")
        text = "0.00";
    return text + " dB";
}

juce::String millisecondText (float value)
{
    return juce::String (value, 2) + " ms";
}

juce::String percentText (float value)
{
    return juce::String (juce::roundToInt (juce::jlimit (0.0f, 100.0f, value))) + "%";
}

juce::String unitPercentText (float value)
{
    return juce::String (juce::roundToInt (juce::jlimit (0.0f, 1.0f, value) * 100.0f)) + "%";
}

juce::String hertzText (float value)
{
    return juce::String (juce::roundToInt (value)) + " Hz";
}

juce::String onOffText (bool value)
{
    return value ? "On" : "Off";
}

float parsePercent (const juce::String& text)
{
    return juce::jlimit (0.0f, 100.0f, parseValueWithUnit (text));
}

float parseUnitPercent (const juce::String& text)
{
    return juce::jlimit (0.0f, 1.0f, parseValueWithUnit (text) / 100.0f);
}

bool parseOnOff (const juce::String& text)
{
    const auto trimmed = text.trim();
    return trimmed.equalsIgnoreCase ("on") || trimmed.equalsIgnoreCase ("true") || trimmed == "1";
}

bool parsePolarity (const juce::String& text)
{
    return text.containsIgnoreCase ("on") || text.containsIgnoreCase ("flip") || text.contains ("180");
}
} // namespace ParameterText
