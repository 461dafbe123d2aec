/*
 * Inserts line breaks so text fits a width, splitting words that are too wide between characters.
 * breakTextToWidth works one existing line at a time, and layoutBrokenByCharacter lays out the
 * already-broken text so the layout never needs to split a word itself.
 */
#include "ui/toolkit/TextBreaking.h"

namespace
{
// Greedy: the longest prefix of word that fits, at least one character.
int charactersThatFit (const juce::String& word, const juce::Font& font, float maxWidth)
{
    // Starts at one so a character wider than maxWidth still moves forward. For example, if only
    // three letters of "abcdef" fit, the loop stops at 3.
    int fit = 1;
    while (fit < word.length() && font.getStringWidthFloat (word.substring (0, fit + 1)) <= maxWidth)
        ++fit;
    return fit;
}

juce::String breakParagraph (const juce::String& paragraph, const juce::Font& font, float maxWidth)
{
    juce::StringArray words;
    words.addTokens (paragraph, " ", {});

    juce::StringArray lines;
    juce::String line;
    for (auto word : words)
    {
        const auto candidate = line.isEmpty() ? word : line + " " + word;
        if (font.getStringWidthFloat (candidate) <= maxWidth)
        {
            line = candidate;
            continue;
        }
        if (line.isNotEmpty())
            lines.add (line);
        line.clear();

        // Chops fitting prefixes off the word until the rest fits or is a single character. The
        // remainder starts the next line, so later words can join it.
        while (font.getStringWidthFloat (word) > maxWidth && word.length() > 1)
        {
            const auto fit = charactersThatFit (word, font, maxWidth);
            lines.add (word.substring (0, fit));
            word = word.substring (fit);
        }
        line = word;
    }
    // Always adds the last line, even an empty one, so every paragraph gives at least one line and
    // existing breaks are kept.
    lines.add (line);
    return lines.joinIntoString ("\n");
}
} // namespace

juce::String breakTextToWidth (const juce::String& text, const juce::Font& font, float maxWidth)
{
    juce::StringArray paragraphs;
    paragraphs.addLines (text);
    for (auto& paragraph : paragraphs)
        paragraph = breakParagraph (paragraph, font, juce::jmax (1.0f, maxWidth));
    return paragraphs.joinIntoString ("\n");
}

juce::TextLayout layoutBrokenByCharacter (const juce::String& text, const juce::Font& font,
                                          juce::Colour colour, juce::Justification justification,
                                          float maxWidth)
{
    juce::AttributedString attributed;
    attributed.setJustification (justification);
    attributed.setWordWrap (juce::AttributedString::byChar);
    attributed.setLineSpacing (0.0f);
    attributed.append (breakTextToWidth (text, font, maxWidth), font, colour);

    juce::TextLayout layout;
    // A hair of slack: the layout measures glyph advances in floats of its own.
    layout.createLayout (attributed, juce::jmax (1.0f, maxWidth) + 0.5f);
    return layout;
}
