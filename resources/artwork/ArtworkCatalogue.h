#pragma once

#include "ArtworkFonts.h"

#include <functional>
#include <vector>

namespace Tovrin::artwork
{
// One picture the plug-in embeds: its file name, its size in pixels and how to draw it.
struct ArtworkEntry
{
    juce::String fileName;
    int width = 0;
    int height = 0;
    std::function<juce::Image (const ArtworkFonts&)> render;
};

// The eleven pictures, in the order the plug-in's resource table lists them.
std::vector<ArtworkEntry> makeArtworkCatalogue();
} // namespace Tovrin::artwork
