/*
 * Resolves fonts to the embedded typefaces and falls back to Montserrat Medium when none matches
 * the requested font.
 */
#include "ui/toolkit/ZixGlobalLNF.h"

#include "ui/toolkit/EmbeddedTypefaces.h"

juce::Typeface::Ptr ZixGlobalLNF::getTypefaceForFont (const juce::Font& font)
{
    if (auto face = chooseEmbeddedTypeface (font))
        return face;
    return getMontserratMediumTypeface();
}
