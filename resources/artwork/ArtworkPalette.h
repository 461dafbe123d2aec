#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Tovrin::artwork::colours
{
// The product palette, shared with the editor's controls.
inline const juce::Colour accentPurple { 0xFF821782 };
inline const juce::Colour accentPink { 0xFFD366AC };
inline const juce::Colour teal { 0xFF187F7F };
inline const juce::Colour darkGrey { 0xFF2D2D2D };
inline const juce::Colour textGrey { 0xFFE6E7E8 };

// The high band's colour: a blue leaning towards the palette's teal.
inline const juce::Colour accentBlue { 0xFF1F78AE };

// Surfaces: the window sits darker than the bar buttons (0xFF383838) so they read as raised.
inline const juce::Colour windowTop { 0xFF1E1E21 };
inline const juce::Colour windowBottom { 0xFF141416 };
inline const juce::Colour panelTop { 0xFF2A2A2E };
inline const juce::Colour panelBottom { 0xFF222225 };
inline const juce::Colour well { 0xFF0F0F11 };
inline const juce::Colour ledOff { 0xFF4C4C4C };
} // namespace Tovrin::artwork::colours
