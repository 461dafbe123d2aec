#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The interface size the next window opens at, as the size menu stores it.
inline void storeInterfacePercent (int percent)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("Tovrin")
                          .getChildFile ("Zavezuv-Zorvath.settings");
    file.getParentDirectory().createDirectory();
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings (file, options);
    settings.setValue ("percent", percent);
    settings.saveIfNeeded();
}
