/*
 * Loads the four typeface files from one folder into the face pointers that the font accessors
 * wrap. loadFrom goes through the files in table order and stops at the first one that is
 * unreadable or empty.
 */
#include "ArtworkFonts.h"

namespace Tovrin::artwork
{
bool ArtworkFonts::loadFrom (const juce::File& folder, juce::String& error)
{
    const std::pair<const char*, juce::Typeface::Ptr*> faces[] = {
        { "JostBlack.ttf", &jostBlackFace },
        { "MontserratBold.ttf", &boldFace },
        { "MontserratLight.ttf", &lightFace },
        { "MontserratMedium.ttf", &mediumFace },
    };

    for (const auto& [name, face] : faces)
    {
        *face = load (folder.getChildFile (name));
        // Faces loaded before the failing file keep their values. The error message names the
        // failing file by its full path.
        if (*face == nullptr)
        {
            error = "cannot read the font " + folder.getChildFile (name).getFullPathName();
            return false;
        }
    }
    return true;
}

juce::Typeface::Ptr ArtworkFonts::load (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace Tovrin::artwork
