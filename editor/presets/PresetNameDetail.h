#pragma once

#include <juce_core/juce_core.h>

class PresetStore;

// Turning a typed preset name into a file under the User folder; pure, so tests reach it
// without an editor.
namespace PresetNames
{
// At most this many characters (code points) remain of a cleaned name.
constexpr int maximumNameLength = 64;

// A name that is a safe file name on every common file system, or an empty string when the
// text cannot be used. One ".zix" typed at the end is dropped.
juce::String sanitisePresetName (const juce::String& text);

// The file of a "Factory/" or "User/" key inside the presets root, or an empty File. Never
// falls back to a bare name; the file need not exist.
juce::File resolveFolderPresetFile (const PresetStore& store, const juce::String& key);

// Where a name is saved and the key that names that file afterwards, as the list scan makes it.
// Both empty when the name cannot be used.
struct UserPresetTarget
{
    juce::File file;
    juce::String key;
};

// The overwrite check and the save both go through this, so they always agree on the file.
UserPresetTarget userPresetTarget (const PresetStore& store, const juce::String& name);
} // namespace PresetNames
