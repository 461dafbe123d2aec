/*
 * Copies a caller's packed 0x00RRGGBB buffer into an opaque JUCE image, forcing alpha to full, and
 * saves it as a PNG in the configured screenshots folder. Any earlier file of that name is
 * replaced.
 */
#include "host/PngSnapshot.h"

#include <juce_graphics/juce_graphics.h>

bool writePngSnapshot (const std::string& name, int width, int height, const std::uint32_t* pixels)
{
    if (width < 1 || height < 1 || pixels == nullptr)
        return false;

    juce::Image image (juce::Image::RGB, width, height, false);
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data.setPixelColour (
                    x, y, juce::Colour (0xFF000000u | pixels[(size_t)y * (size_t)width + (size_t)x]));
    }

    const auto folder = juce::File (ZORVATH_SCREENSHOT_DIR);

    if (!folder.createDirectory().wasOk())
        return false;

    const auto file = folder.getChildFile (juce::String (name));
    // JUCE's FileOutputStream appends to a file that already exists, so the old one is deleted
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
