#pragma once

#include <juce_core/juce_core.h>

// Value-to-text and text-to-value functions of the parameter families. They hold no state and
// may run on any thread a host or the editor calls them from.
namespace ParameterText
{
// Reads typed text with an optional unit suffix ("%", "dB", "ms", "kHz", "Hz", "sec", "s", "x").
// Anything that is not a plain decimal number after the suffix is gone gives 0.
float parseValueWithUnit (const juce::String& text);

juce::String decibelText (float value);     // "-3.50 dB", never "-0.00 dB"
juce::String millisecondText (float value); // "1.25 ms"
juce::String percentText (float value);     // 0..100 shown as "50%"
juce::String unitPercentText (float value); // 0..1 shown as "50%"
juce::String hertzText (float value);       // "2000 Hz"
juce::String onOffText (bool value);        // "On" / "Off"

float parsePercent (const juce::String& text);     // clamped to 0..100
float parseUnitPercent (const juce::String& text); // percent text to 0..1
bool parseOnOff (const juce::String& text);
bool parsePolarity (const juce::String& text);
} // namespace ParameterText
