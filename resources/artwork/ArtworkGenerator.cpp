// Draws the plug-in's pictures into PNG files at build time:
//   zorvath_artwork_generator <fonts folder> <output folder>
#include "ArtworkCatalogue.h"

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    // Write beside the target and move into place, so a failed run never leaves half a picture.
    const auto temporary = file.getSiblingFile (file.getFileName() + ".part");
    // Removes any leftover .part file from an earlier run, because JUCE's FileOutputStream appends
    // to an existing file rather than replacing it.
    temporary.deleteFile();
    {
        juce::FileOutputStream out (temporary);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return false;
    }
    // The stream was closed and flushed when its block ended, so the move takes a complete file. A
    // failed write returns before the move, so the picture already at the target stays untouched.
    return temporary.moveFileTo (file);
}
} // namespace

int main (int argc, char* argv[])
{
    // Exit code 2 means wrong usage. Exit code 1 means a failure while loading fonts, creating the
    // folder, drawing or writing.
    if (argc != 3)
    {
        std::cerr << "usage: " << argv[0] << " <fonts folder> <output folder>\n";
        return 2;
    }

    // getChildFile resolves relative arguments against the working directory and uses absolute
    // ones as given.
    const juce::File fontsFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File outputFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    Tovrin::artwork::ArtworkFonts fonts;
    juce::String error;
    if (! fonts.loadFrom (fontsFolder, error))
    {
        std::cerr << "artwork: " << error << " (run scripts/fetch-fonts)\n";
        return 1;
    }
    // Creating the folder also succeeds when it already exists.
    if (! outputFolder.createDirectory())
    {
        std::cerr << "artwork: cannot create " << outputFolder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& entry : Tovrin::artwork::makeArtworkCatalogue())
    {
        const auto image = entry.render (fonts);
        // Catches a renderer whose picture disagrees with its catalogue entry. The run stops at
        // the first bad picture, and pictures written before it stay in place.
        if (image.getWidth() != entry.width || image.getHeight() != entry.height)
        {
            std::cerr << "artwork: " << entry.fileName << " came out " << image.getWidth() << " x "
                      << image.getHeight() << " instead of " << entry.width << " x " << entry.height << "\n";
            return 1;
        }
        if (! writePng (image, outputFolder.getChildFile (entry.fileName)))
        {
            std::cerr << "artwork: cannot write "
                      << outputFolder.getChildFile (entry.fileName).getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
