/*
 * Holds the rules of the factory-preset installation: the fixed shipped list turned into manifest
 * entries, path normalisation, the two checks deciding which relative paths may be written or
 * deleted, an atomic file write, and the marker's text. The checks normalise their input
 * themselves, so raw marker lines can be passed straight in.
 */
#include "state/FactoryPresetDetail.h"

#include "state/AtomicFileWriter.h"
#include "state/PresetStore.h"

namespace FactoryPresets
{
namespace
{
// Names without extension; this order is the manifest's order.
constexpr const char* shippedPresetNames[] = {
    "808 Transition",
    "Acoustic Guitar Less Transient-y",
    "Default",
    "Drum Overheads Analog Detail",
    "Drum Rooms Big Low End",
    "Kick Drum Huge",
    "Kick Drum Metal Tone",
    "Live Bass Crunchy",
    "Live Bass In Yo Face",
    "Live Bass Massive Lows",
    "Live Bass Push N Roll",
    "Loop Beat Excitement 1",
    "Loop Beat Excitement 2",
    "Mastering Crispy High End",
    "Mastering Magic Settings",
    "Mastering Rounded Low End",
    "Mix Ear Wax Removal",
    "Mix Happy Days",
    "Piano Pushing Pianos",
    "Snare Big Thump",
    "Snare Saturated Crack",
    "Synth Bass Crunchy Mids",
    "Synth Bass Massive Low End",
    "Toms Deeper Tone",
    "Vox DAT Voice",
    "Vox Pop Push",
    "Vox Warmer N Brighter",
};

} // namespace

Manifest buildFactoryPresetManifest()
{
    Manifest manifest;
    for (const auto* name : shippedPresetNames)
    {
        const auto fileName = juce::String (name) + PresetStore::presetExtension;
        manifest.push_back ({fileName, juce::String (PresetStore::factoryFolderName) + "/" + fileName});
    }
    return manifest;
}

juce::String normalisePresetRelativePath (const juce::String& path)
{
    auto p = path.trim().replace ("\\", "/");
    while (p.startsWithChar ('/'))
        p = p.substring (1);
    // Repeated because one pass turns a run of three slashes into two: " \\Factory\\\\A.zix "
    // becomes "/Factory//A.zix", then "Factory//A.zix", then "Factory/A.zix".
    while (p.contains ("//"))
        p = p.replace ("//", "/");
    return p;
}

bool isValidManifestPath (const juce::String& path)
{
    const auto p = normalisePresetRelativePath (path);
    // Any ".." refuses, even inside a name like "a..b.zix"; the user folder is matched ignoring
    // case, so "user/x.zix" is refused too.
    return p.containsChar ('/') && !p.endsWithChar ('/') && !p.contains ("..") && !p.containsChar (':') &&
           !p.startsWithIgnoreCase (juce::String (PresetStore::userFolderName) + "/");
}

bool isRemovableFactoryPath (const juce::String& path)
{
    const auto p = normalisePresetRelativePath (path);
    const auto prefix = juce::String (PresetStore::factoryFolderName) + "/";
    const auto name = p.fromFirstOccurrenceOf (prefix, false, false);
    // The prefix match is case-sensitive and the name must be one component: "Factory/A.zix"
    // passes; "Factory/Sub/A.zix", "Factory/.A.zix" and "factory/A.zix" do not.
    return isValidManifestPath (p) && p.startsWith (prefix) && !name.containsChar ('/') &&
           !name.startsWithChar ('.') && name.endsWith (PresetStore::presetExtension) &&
           name.length() > juce::String (PresetStore::presetExtension).length();
}

bool writeFileAtomically (const juce::File& file, const void* data, size_t size)
{
    // An empty write is refused, so no zero-byte file is created through here.
    if (size == 0 || data == nullptr)
        return false;

    const auto parent = file.getParentDirectory();
    if (!parent.isDirectory() && !parent.createDirectory().wasOk())
        return false;
    if (!parent.hasWriteAccess())
        return false;

    // The writer has checked every byte before the rename; the file is whole or untouched.
    return AtomicFileWriter::write (file, data, size) == AtomicFileWriter::Result::written;
}

juce::String buildMarkerText (const juce::StringArray& relativePaths)
{
    auto paths = relativePaths;
    // Duplicates differing only in case are kept; natural order puts "A2" before "A10". The text
    // always ends with a newline, so an empty list gives "\n".
    paths.removeDuplicates (false);
    paths.sortNatural();
    return paths.joinIntoString ("\n") + "\n";
}
} // namespace FactoryPresets
