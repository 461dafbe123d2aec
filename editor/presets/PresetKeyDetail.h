#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// One key for each listed preset file. File names are bytes, keys are text, and JUCE's lenient
// UTF-8 decoding reads some different names as one text: a name and its CESU-8 spelling, two
// lone surrogates (both U+FFFD), Latin-1 letters (B\xe4ss and B\xc4ss both as B\x04ss). Pure, so
// tests reach it without a folder.
namespace PresetKeys
{
// A preset file as the scan found it: its path below the presets root as the system's bytes,
// and the key JUCE's reading of that path gives (PresetList::presetKeyForFile).
struct ScannedFile
{
    std::string relativePath;
    juce::String plainKey;
};

// text cut just before its last ".zix" (in that letter case only); whole when it has none.
juce::String upToPresetExtension (const juce::String& text);

// Whether bytes are well-formed UTF-8: no stray or missing continuation byte, no overlong form,
// no encoded surrogate, nothing beyond U+10FFFF.
bool isWellFormedUtf8 (const std::string& bytes);

// bytes as text: well-formed UTF-8 kept as it is, every other byte written as %XX (upper-case hex).
juce::String escapeMalformedBytes (const std::string& bytes);

// The key of each file, in the order given, no two alike.
// A file keeps its plain key when no other file has that key and its path is UTF-8 but perhaps
// for encoded surrogates (JUCE reads those back unchanged), or, when several files have it, when
// its path is the well-formed UTF-8 one among them (the shortest such, then the lowest bytes).
// Every other file takes the first of these that is neither some file's plain key nor a key given
// before: its path through escapeMalformedBytes cut before ".zix" (User/B%E4ss), the same uncut
// (User/B%E4ss.zix), then that with " (2)", " (3)" and so on after it. Those files are taken in
// the order of their paths' bytes: the keys depend on the files alone, never on the order in
// which a folder happens to list them.
std::vector<juce::String> uniqueKeys (const std::vector<ScannedFile>& files);
} // namespace PresetKeys
