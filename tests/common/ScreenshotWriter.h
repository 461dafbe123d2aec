#pragma once

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

// Writes a picture of the window into the build's screenshots folder for a person to look at;
// a picture that cannot be written fails the test.
inline void writeScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (ZORVATH_SCREENSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
