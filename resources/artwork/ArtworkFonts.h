#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Tovrin::artwork
{
// The product's four typefaces, read from the font files the plug-in embeds, so that the text
// baked into the art matches the text the editor draws at run time.
class ArtworkFonts
{
public:
    // Reads JostBlack.ttf, MontserratBold.ttf, MontserratLight.ttf and MontserratMedium.ttf
    // from the folder; on failure returns false and names the file that is missing or broken.
    bool loadFrom (const juce::File& folder, juce::String& error);

    juce::Font jostBlack (float height) const { return juce::Font (jostBlackFace).withHeight (height); }
    juce::Font montserratBold (float height) const { return juce::Font (boldFace).withHeight (height); }
    juce::Font montserratLight (float height) const { return juce::Font (lightFace).withHeight (height); }
    juce::Font montserratMedium (float height) const { return juce::Font (mediumFace).withHeight (height); }

private:
    static juce::Typeface::Ptr load (const juce::File& file);

    juce::Typeface::Ptr jostBlackFace, boldFace, lightFace, mediumFace;
};
} // namespace Tovrin::artwork
