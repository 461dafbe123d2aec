#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Building blocks of the factory-preset installation, reachable by tests.
namespace FactoryPresets
{
struct ManifestEntry
{
    juce::String fileName;     // the embedded resource's file name, "Default.zix"
    juce::String relativePath; // below the presets root, "Factory/Default.zix"
};

using Manifest = std::vector<ManifestEntry>;

inline constexpr const char* markerFileName = ".Tovrin-shipped-presets-v1.txt";

// The 27 shipped presets in their fixed order.
Manifest buildFactoryPresetManifest();

// Trimmed, "/" separated, without leading or doubled slashes.
juce::String normalisePresetRelativePath (const juce::String& path);

// A path the installation may write: inside a folder, not "User", no "..", no ":".
bool isValidManifestPath (const juce::String& path);

// A marker line the sync may delete: a ".zix" file directly in "Factory" that the installation
// could have written itself, never a user preset or anything in a hand-made folder.
bool isRemovableFactoryPath (const juce::String& path);

// Writes data through a hidden temporary file beside file; true when file then holds exactly size bytes.
bool writeFileAtomically (const juce::File& file, const void* data, size_t size);

// The marker's text for the given paths: without repeats, in natural order, one per line.
juce::String buildMarkerText (const juce::StringArray& relativePaths);
} // namespace FactoryPresets
