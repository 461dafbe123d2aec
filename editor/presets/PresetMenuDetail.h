#pragma once

#include "editor/presets/PresetEntry.h"
#include "ui/dialogs/PresetMenuRow.h"

#include <map>
#include <vector>

// The grouping of the preset call-out: folders under headers ("Factory" first, the rest in
// natural order), files lying in the root last under a second "User" header, then the actions.
namespace PresetMenu
{
void addFolderHeaderRow (std::vector<PresetMenuRow>& rows, const juce::String& folder);

// Whether a key's leaf name is one of the factory names, letter case ignored.
bool isFactoryNameDuplicate (const juce::StringArray& factoryNames, const juce::String& key);

// Every row of the call-out for a scanned list; currentKey marks its row (exact comparison).
std::vector<PresetMenuRow> buildPresetMenuRows (const std::vector<PresetEntry>& list,
                                                const juce::String& currentKey);

// The rows shown while some folders are collapsed (a folder missing from the map is expanded).
int countVisibleRows (const std::vector<PresetMenuRow>& rows, const std::map<juce::String, bool>& expanded);
} // namespace PresetMenu
