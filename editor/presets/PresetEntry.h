#pragma once

#include <juce_core/juce_core.h>

#include <string>

// One listed preset file of the browser.
struct PresetEntry
{
    juce::String key;  // path below the presets root, "/" separated, without ".zix"
    juce::String name; // what the list shows
    bool isFactory = false;
    // The file the scan found, by the bytes of the path it was reached on. Loading, overwriting
    // and deleting act on this file and no other: keys can differ from the file name (Warm.ZIX,
    // B%E4ss for a Latin-1 name) and only by letter case from another preset's key (Warm and
    // warm), and JUCE's strings read some names that are not UTF-8 as another file's name.
    std::string path;
};
