#pragma once

#include <juce_core/juce_core.h>

// One listed preset file of the browser.
struct PresetEntry
{
    juce::String key;  // path below the presets root, "/" separated, without ".zix"
    juce::String name; // what the list shows
    bool isFactory = false;
};
