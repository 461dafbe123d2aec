#pragma once

#include <cstdint>
#include <string>

// Writes 32-bit 0x00RRGGBB pixels, row after row, as a PNG into the build's screenshots folder.
// Kept free of JUCE's types so that files using Xlib can call it. False when it cannot be written.
bool writePngSnapshot (const std::string& name, int width, int height, const std::uint32_t* pixels);
