#pragma once

#include <juce_graphics/juce_graphics.h>

// The four typefaces compiled into the plug-in. Every text of the interface is drawn with one of
// them: fonts are made from the typeface itself, never looked up by name, because on Linux JUCE
// resolves names only to installed fonts and a renamed or restyled font loses its typeface.

// Parses all four font files once per process (Medium, Light, Bold, Jost Black).
void preloadEmbeddedTypefaces();

juce::Typeface::Ptr getMontserratBoldTypeface();
juce::Typeface::Ptr getMontserratMediumTypeface();
juce::Typeface::Ptr getMontserratLightTypeface();
juce::Typeface::Ptr getJostBlackTypeface();

// Fonts bound to their embedded typeface. Never call setBold, withStyle or setTypefaceName on
// the result: JUCE drops the typeface pointer and falls back to a system font.
juce::Font makeMontserratMediumFont (float height);
juce::Font makeMontserratBoldFont (float height);
juce::Font makeJostBlackFont (float height);

// Width of the glyphs' ink on one unlimited line, whitespace excluded, rounded up to a pixel.
int getTextWidth (const juce::String& text, const juce::Font& font);

// Maps a font requested by family and style to one of the four embedded typefaces.
juce::Typeface::Ptr chooseEmbeddedTypeface (const juce::Font& font);
