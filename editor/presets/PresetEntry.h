#pragma once

#include <juce_core/juce_core.h>

// One listed preset file of the browser.
struct PresetEntry
{
    juce::String key;  // path below the presets root, "/" separated, without ".zix"
    juce::String name; // what the list shows
    bool isFactory = false;
    // The file the scan found, by the path it was reached on. Loading and deleting act on this
    // file and no other: keys can differ from the file name (Warm.ZIX) and only by letter case
    // from another preset's key (Warm and warm).
    juce::File file;
};
