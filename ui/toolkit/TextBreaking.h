#pragma once

#include <juce_graphics/juce_graphics.h>

// JUCE's text layout on Linux breaks lines only between words, so a long unbroken word (a path,
// a preset name) runs out of its box. These break such words between characters.

// The text with line breaks inserted: words wrap as usual, and a word wider than maxWidth is
// split between characters so that no line is wider than maxWidth (a single character that is
// wider still gets a line of its own). Existing line breaks are kept.
juce::String breakTextToWidth (const juce::String& text, const juce::Font& font, float maxWidth);

// A text layout of the text in one font and colour, broken as above and justified in the width.
juce::TextLayout layoutBrokenByCharacter (const juce::String& text, const juce::Font& font,
                                          juce::Colour colour, juce::Justification justification,
                                          float maxWidth);
