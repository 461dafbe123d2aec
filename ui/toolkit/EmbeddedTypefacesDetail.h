#pragma once

#include <juce_core/juce_core.h>

namespace EmbeddedTypefacesDetail
{
enum class EmbeddedFace
{
    montserratMedium,
    montserratBold,
    montserratLight,
    jostBlack
};

// True when word occurs in text (case ignored) with no letter or digit on either side, so
// "SemiBold" does not contain the word "Bold" but "Bold Italic" does.
bool containsWholeWord (const juce::String& text, const juce::String& word);

// The family name decides first; only Montserrat looks at the style.
EmbeddedFace chooseFace (const juce::String& typefaceName, const juce::String& typefaceStyle);
} // namespace EmbeddedTypefacesDetail
