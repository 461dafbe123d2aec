#pragma once

#include <juce_core/juce_core.h>

// Containment checks for files under the presets root, from the most lenient to the strictest.
// Keys, marker lines and host state are outside input and never get past the root by their
// path. Symbolic links inside the root are the user's own (a User folder linked to a synced
// folder is common), so reading and listing follow them; writing factory files and deleting do
// not, because a link can point anywhere.
namespace PresetPaths
{
// file lies below root by its path; links on the way are followed wherever they lead. For
// reading and listing presets and for saving the user's own.
bool liesBelowRoot (const juce::File& root, const juce::File& file);

// file lies below root both by its path and after resolving symbolic links. For writing
// factory files.
bool liesInsideRoot (const juce::File& root, const juce::File& file);

// file lies inside root and neither it nor any folder between root and it is a symbolic link.
// For deleting.
bool liesInsideRootWithoutLinks (const juce::File& root, const juce::File& file);

// An ordinary file (not a folder, device or pipe), after following links.
bool isRegularFile (const juce::File& file);

// Reads a small regular file whole; refuses anything else or anything above maxBytes.
bool readSmallFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& out);
} // namespace PresetPaths
