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
} // namespace PresetList

using PresetList::getDefaultPresetKey;
using PresetList::isFactoryPresetKey;
using PresetList::splitPresetKey;
