#pragma once

#include <juce_graphics/juce_graphics.h>

// The program-wide colours. Inline variables are initialised once, guarded, whichever source
// that includes this header is initialised first.
namespace Palette
{
inline const juce::Colour accentPurple = juce::Colour::fromString ("FF821782");
inline const juce::Colour accentPink = juce::Colour::fromString ("FFD366AC");
inline const juce::Colour teal = juce::Colour::fromString ("FF187F7F");
inline const juce::Colour darkGrey = juce::Colour::fromString ("FF2D2D2D");
inline const juce::Colour textGrey = juce::Colour::fromString ("FFE6E7E8");
} // namespace Palette

// The component property that tags a control with the index of the parameter it edits, for
// hosts that pick a parameter by modifier-click. Identifier's string pool is a function-local
// static made on first use, so it outlives this constant.
inline const juce::Identifier automationParameterId{"zixAaxAutomationParameter"};
