#pragma once

#include <juce_core/juce_core.h>

// Containment checks for files under the presets root. Keys, marker lines and host state are
// outside input, so a lexical check alone is not enough: a symbolic link inside the root can
// point anywhere.
namespace PresetPaths
{
// file lies below root both by its path and after resolving symbolic links.
bool liesInsideRoot (const juce::File& root, const juce::File& file);

// file lies inside root and neither it nor any folder between root and it is a symbolic link.
bool liesInsideRootWithoutLinks (const juce::File& root, const juce::File& file);

// An ordinary file (not a folder, device or pipe), after following links.
bool isRegularFile (const juce::File& file);

// Reads a small regular file whole; refuses anything else or anything above maxBytes.
bool readSmallFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& out);
} // namespace PresetPaths
