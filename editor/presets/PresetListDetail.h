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

// The key of a file below root: its relative path without the final ".zix".
juce::String presetKeyForFile (const juce::File& root, const juce::File& file);

// The text of the preset display for a key and its modified flag.
juce::String presetDisplayText (const juce::String& key, bool modified);

// Every preset file below root: names ending in ".zix" in any letter case (file names are
// case-sensitive here, the list must not be), no folders, nothing hidden (a save in progress
// is a hidden file), no link cycles and nothing whose real location lies outside root.
juce::Array<juce::File> findListablePresetFiles (const juce::File& root);

// JUCE's natural comparison with letter case ignored (sign only), quicker on keys that share a
// long beginning: the common part up to its last plain character is skipped.
int compareKeysNaturally (const juce::String& a, const juce::String& b);

// The entries of those files in natural key order, letter case ignored.
std::vector<PresetEntry> scanPresetFolder (const juce::File& root);

// The listed file a key names when the store's own resolution finds no file: the key's folders
// and name matched exactly where possible, else ignoring letter case ("Warm.ZIX", or a key from
// a system whose file names ignore case). An empty File when nothing inside root matches.
juce::File findPresetFileIgnoringCase (const juce::File& root, const juce::String& key);

// Index of the entry named key: the exact key first, then ignoring letter case; -1 if absent.
int findPresetIndex (const std::vector<PresetEntry>& list, const juce::String& key);

// The entry one step (direction +1 or -1) from index, wrapping; an index of -1 counts as 0.
int stepIndex (int index, int count, int direction);
} // namespace PresetList

using PresetList::getDefaultPresetKey;
using PresetList::isFactoryPresetKey;
using PresetList::splitPresetKey;
