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
// only (a name that is not valid UTF-8 is listed under one that can be written and typed). Where
// files share such a key, the list gives all but one of them another (PresetKeys::uniqueKeys).
juce::String presetKeyForFile (const juce::File& root, const juce::File& file);

// The text of the preset display for a key and its modified flag.
juce::String presetDisplayText (const juce::String& key, bool modified);

// JUCE's natural comparison with letter case ignored (sign only), quicker on keys that share a
// long beginning: the common part up to its last plain character is skipped.
int compareKeysNaturally (const juce::String& a, const juce::String& b);

// The entries of the preset files below root (the store's listing rule), each under a key of its
// own (PresetKeys::uniqueKeys), in natural key order with letter case ignored, then in exact key
// order; each keeps the path it was made from.
std::vector<PresetEntry> scanPresetFolder (const juce::File& root);

// The path of the entry whose key is exactly key (letter case counts: User/Warm and User/warm are
// two presets); empty when no entry has that key.
std::string listedPath (const std::vector<PresetEntry>& list, const juce::String& key);

// The key of the entry made from exactly this path (its bytes); empty when no entry was.
juce::String keyOfListedPath (const std::vector<PresetEntry>& list, const std::string& path);

// key as it stands when the list shows it (a file name may start or end with a blank), else
// trimmed: a listed key never reaches a neighbour whose name lacks the blank.
juce::String asListedOrTrimmed (const std::vector<PresetEntry>& list, const juce::String& key);

// Index of the entry named key: the exact key first, then ignoring letter case; -1 if absent.
int findPresetIndex (const std::vector<PresetEntry>& list, const juce::String& key);

// The entry one step (direction +1 or -1) from index, wrapping; an index of -1 counts as 0.
int stepIndex (int index, int count, int direction);
} // namespace PresetList

using PresetList::getDefaultPresetKey;
using PresetList::isFactoryPresetKey;
using PresetList::splitPresetKey;
