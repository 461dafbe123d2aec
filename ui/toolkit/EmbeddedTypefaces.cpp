/*
 * Parses each of four font files, compiled in as binary data, into a typeface the first time it is
 * asked for, and keeps that typeface for the whole process. The font makers and
 * chooseEmbeddedTypeface first preload all four faces, then build a font from the typeface object
 * itself. chooseFace maps a requested family and style name to one of the four, using
 * containsWholeWord to tell a bold style from names that merely contain the word. getTextWidth
 * measures text by laying out its glyphs.
 */
#include "ui/toolkit/EmbeddedTypefaces.h"

#include "ui/toolkit/EmbeddedTypefacesDetail.h"

#include <BinaryData.h>

namespace
{
// Held by a pointer that is never deleted, so no typeface is destroyed by static destruction
// while a host is unloading the plug-in and something might still draw.
juce::Typeface::Ptr& makeTypeface (const char* data, int size)
{
    return *new juce::Typeface::Ptr (juce::Typeface::createSystemTypefaceFor (data, (size_t)size));
}
} // namespace

juce::Typeface::Ptr getMontserratBoldTypeface()
{
    // A function-local static is initialised once, on the first call and without races between
    // threads, so each file is parsed only once.
    static auto& face = makeTypeface (BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize);
    return face;
}

juce::Typeface::Ptr getMontserratMediumTypeface()
{
    static auto& face = makeTypeface (BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize);
    return face;
}

juce::Typeface::Ptr getMontserratLightTypeface()
{
    static auto& face = makeTypeface (BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize);
    return face;
}

juce::Typeface::Ptr getJostBlackTypeface()
{
    static auto& face = makeTypeface (BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize);
    return face;
}

void preloadEmbeddedTypefaces()
{
    getMontserratMediumTypeface();
    getMontserratLightTypeface();
    getMontserratBoldTypeface();
    getJostBlackTypeface();
}

juce::Font makeMontserratMediumFont (float height)
{
    // The first font request parses every embedded face, not just the one returned.
    preloadEmbeddedTypefaces();
    return juce::Font (getMontserratMediumTypeface()).withHeight (height);
}

juce::Font makeMontserratBoldFont (float height)
{
    preloadEmbeddedTypefaces();
    return juce::Font (getMontserratBoldTypeface()).withHeight (height);
}

juce::Font makeJostBlackFont (float height)
{
    preloadEmbeddedTypefaces();
    return juce::Font (getJostBlackTypeface()).withHeight (height);
}

int getTextWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // A count of -1 takes every glyph, and false leaves whitespace out of the box.
    const auto box = glyphs.getBoundingBox (0, -1, false);
    // Empty text gives an empty box, hence a width of 0.
    return juce::jmax (0, (int)std::ceil (box.getWidth()));
}

namespace EmbeddedTypefacesDetail
{
bool containsWholeWord (const juce::String& text, const juce::String& word)
{
    for (int from = 0;;)
    {
        const auto at = text.indexOfIgnoreCase (from, word);
        if (at < 0)
            return false;

        const auto end = at + word.length();
        const bool startsWord = at == 0 || !juce::CharacterFunctions::isLetterOrDigit (text[at - 1]);
        const bool endsWord = end >= text.length() || !juce::CharacterFunctions::isLetterOrDigit (text[end]);
        if (startsWord && endsWord)
            return true;
        // The search starts again one past the match: in "SemiBold Bold", "Bold" at 4 follows the
        // letter i, so the search resumes at 5 and finds "Bold" at 9, after a space and ending at
        // the text's end.
        from = at + 1;
    }
}

EmbeddedFace chooseFace (const juce::String& typefaceName, const juce::String& typefaceStyle)
{
    if (typefaceName.containsIgnoreCase ("montserrat"))
    {
        // Light is read from the family name and bold from the style. Any other Montserrat, and
        // any family that is neither Montserrat nor Jost, gets Medium.
        if (typefaceName.containsIgnoreCase ("light"))
            return EmbeddedFace::montserratLight;
        if (containsWholeWord (typefaceStyle, "Bold"))
            return EmbeddedFace::montserratBold;
        return EmbeddedFace::montserratMedium;
    }
    if (typefaceName.containsIgnoreCase ("jost"))
        return EmbeddedFace::jostBlack;
    return EmbeddedFace::montserratMedium;
}
} // namespace EmbeddedTypefacesDetail

juce::Typeface::Ptr chooseEmbeddedTypeface (const juce::Font& font)
{
    using EmbeddedTypefacesDetail::EmbeddedFace;
    preloadEmbeddedTypefaces();

    switch (EmbeddedTypefacesDetail::chooseFace (font.getTypefaceName(), font.getTypefaceStyle()))
    {
        case EmbeddedFace::montserratBold:
            return getMontserratBoldTypeface();
        case EmbeddedFace::montserratLight:
            return getMontserratLightTypeface();
        case EmbeddedFace::jostBlack:
            return getJostBlackTypeface();
        case EmbeddedFace::montserratMedium:
            break;
    }
    return getMontserratMediumTypeface();
}
