#pragma once

#include <juce_core/juce_core.h>

// One row of the preset call-out list.
struct PresetMenuRow
{
    enum Type
    {
        folderHeader = 0, // key: folder name; label: the name in capitals
        preset = 1,       // key: preset key; label: the entry's name
        separator = 2,
        saveAction = 3,
        deleteAction = 4
    };

    int type = preset;
    juce::String key;
    juce::String label;
    bool isCurrent = false; // a preset row naming the active slot's preset, letter case counting
};
