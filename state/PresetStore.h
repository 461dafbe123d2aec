#pragma once

#include "state/PresetSaveResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

// The per-user presets folder and the parameter tree that presets are read from and written
// into. A preset is named by its key: its path below the root, "/" separated, without ".zix".
class PresetStore
{
public:
    static constexpr const char* factoryFolderName = "Factory";
    static constexpr const char* userFolderName = "User";
    static constexpr const char* presetExtension = ".zix";

    PresetStore (juce::AudioProcessorValueTreeState& parameterState, juce::File presetsRoot);

    // ~/.config/Tovrin/Zorvath/Presets on Linux.
    static juce::File defaultPresetsRoot();

    juce::AudioProcessorValueTreeState& getParameterState() const { return parameterState; }
    const juce::File& getPresetsRoot() const { return presetsRoot; }

private:
    juce::AudioProcessorValueTreeState& parameterState;
    juce::File presetsRoot;

    JUCE_DECLARE_NON_COPYABLE (PresetStore)
};

// The file a key names, or an empty File when the key cannot be used (empty, "..", ":", or a
// path that leaves the root). Symbolic links inside the root are the user's and are followed.
// The file need not exist.
juce::File resolvePresetFile (const PresetStore& store, const juce::String& key);

// Applies a preset file to the parameters, the bypass excepted. Returns false, changing
// nothing, for a missing, oversized or malformed file.
bool loadPresetFile (PresetStore& store, const juce::File& file);

// The same for a file named by its path's bytes, as the preset list found it: its name need not
// be UTF-8, and JUCE's strings read some such names (Latin-1) as another file's.
bool loadPresetFromPath (PresetStore& store, const std::string& path);

// Writes the current parameters to file through a hidden temporary file beside it, so the old
// file stays intact until a complete new one replaces it. With keepExisting the complete file is
// moved into place only if no file of that name exists at that moment, checked and done as one
// step by the file system, so two instances saving the same new name never replace each other.
// With replaceThroughLinks a file that is a symbolic link keeps its link, and the file the link
// leads to is replaced; when that file is missing nothing changes.
PresetSaveResult savePresetToFile (PresetStore& store, const juce::File& file,
                                   PresetSaveMode mode = PresetSaveMode::replaceExisting);

// savePresetToFile for a file named by its path's bytes. One that JUCE's strings cannot name is
// written complete under a hidden name beside it that they can, then moved over it by its bytes;
// its folder must exist and be one that JUCE can name, or nothing is written (code 4).
PresetSaveResult savePresetToPath (PresetStore& store, const std::string& path,
                                   PresetSaveMode mode = PresetSaveMode::replaceExisting);

// Every preset file below the root by the one listing rule (PresetPaths::listPresetFiles): also
// through the user's symbolic links; hidden files (a save in progress) and link cycles excluded.
juce::Array<juce::File> findPresetFiles (const PresetStore& store);
