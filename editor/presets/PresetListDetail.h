#pragma once

#include "editor/presets/PresetEntry.h"

#include <vector>

// Preset-key helpers of the browser; they use nothing but their arguments.
namespace PresetList
{
// Keys outside the "User" folder may not be deleted; keys without a folder may.
bool isFactoryPresetKey (const juce::String& key);

// The key to show when a slot has none: Factory/Default, Default, the first entry, "Default".
juce::String getDefaultPresetKey (const std::vector<PresetEntry>& list);

// Live/Sub/Bass gives the folder Live and the name Bass; false for a key without a folder.
bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& name);

// The key of a file below root: its relative path without the final ".zix", with characters
// only (a name that is not valid UTF-8 is listed under one that can be written and typed).
juce::String presetKeyForFile (const juce::File& root, const juce::File& file);

// The text of the preset display for a key and its modified flag.
juce::String presetDisplayText (const juce::String& key, bool modified);

// JUCE's natural comparison with letter case ignored (sign only), quicker on keys that share a
// long beginning: the common part up to its last plain character is skipped.
int compareKeysNaturally (const juce::String& a, const juce::String& b);

// The entries of the preset files below root (the store's listing rule), in natural key order,
// letter case ignored; each keeps the file it was made from.
std::vector<PresetEntry> scanPresetFolder (const juce::File& root);

// The file of the entry whose key is exactly key (letter case counts: User/Warm and User/warm are
// two presets); an empty File when no entry has that key.
juce::File findListedFile (const std::vector<PresetEntry>& list, const juce::String& key);

// Whether some entry was made from exactly this file (by its path; letter case counts).
bool listShowsFile (const std::vector<PresetEntry>& list, const juce::File& file);

// Index of the entry named key: the exact key first, then ignoring letter case; -1 if absent.
int findPresetIndex (const std::vector<PresetEntry>& list, const juce::String& key);

// The entry one step (direction +1 or -1) from index, wrapping; an index of -1 counts as 0.
int stepIndex (int index, int count, int direction);
} // namespace PresetList

using PresetList::getDefaultPresetKey;
using PresetList::isFactoryPresetKey;
using PresetList::splitPresetKey;
