#pragma once

#include <juce_core/juce_core.h>

class PresetStore;

// Turning a typed preset name into a file under the User folder; pure, so tests reach it
// without an editor.
namespace PresetNames
{
// At most this many characters (code points) remain of a cleaned name.
constexpr int maximumNameLength = 64;

// And at most this many bytes of UTF-8. File names are limited to 255 bytes, and the save writes
// through a temporary file beside the preset whose name adds a dot, "_temp", up to eight hex
// digits and perhaps a number to the name and ".zix": 200 bytes keep both names inside the limit.
// 64 characters of most scripts fit (CJK takes 192 bytes); 64 emoji (256 bytes) do not.
constexpr int maximumNameBytes = 200;
constexpr int fileNameByteLimit = 255;
constexpr int temporaryNameOverheadBytes = 1 + 5 + 8 + 12 + 4; // ".", "_temp", hex, a number, ".zix"
static_assert (maximumNameBytes + temporaryNameOverheadBytes <= fileNameByteLimit);

// text cut to at most maxCharacters code points and maxBytes bytes of UTF-8, at a character
// boundary that keeps each character with the marks that follow it (combining accents, variation
// selectors, joiners of emoji sequences): a base character whose mark would be cut off goes too.
juce::String cutAtCharacterBoundary (const juce::String& text, int maxCharacters, int maxBytes);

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
