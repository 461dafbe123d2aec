#include "editor/presets/PresetListDetail.h"

#include "editor/presets/PresetKeyDetail.h"
#include "state/BinaryXml.h"
#include "state/PresetPathDetail.h"

#include <algorithm>

namespace PresetList
{
bool isFactoryPresetKey (const juce::String& key)
{
    const auto k = key.trim().replace ("\\", "/");
    return k.contains ("/") && !k.startsWithIgnoreCase ("User/");
}

juce::String getDefaultPresetKey (const std::vector<PresetEntry>& list)
{
    for (const auto* wanted : {"Factory/Default", "Default"})
        for (const auto& entry : list)
            if (entry.key.equalsIgnoreCase (wanted) && entry.key.isNotEmpty())
                return entry.key;
    if (!list.empty() && list.front().key.isNotEmpty())
        return list.front().key;
    return "Default";
}

bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& name)
{
    if (!key.contains ("/") || key.startsWith ("/") || key.endsWith ("/"))
        return false;
    folder = key.upToFirstOccurrenceOf ("/", false, false);
    name = key.fromLastOccurrenceOf ("/", false, false);
    return true;
}

juce::String presetKeyForFile (const juce::File& root, const juce::File& file)
{
    // A plain prefix cut: getRelativePathFrom asks the file system about root for every file.
    const auto rootPath = root.getFullPathName() + "/";
    const auto& path = file.getFullPathName();
    const auto relative =
        (path.startsWith (rootPath) ? path.substring (rootPath.length()) : file.getRelativePathFrom (root))
            .replaceCharacter ('\\', '/');
    // A name that is not valid UTF-8 (some sync tools write CESU-8) would give a key that the host
    // state cannot carry.
    return BinaryXml::withCharactersOnly (PresetKeys::upToPresetExtension (relative));
}

juce::String presetDisplayText (const juce::String& key, bool modified)
{
    juce::String folder, name;
    auto text = splitPresetKey (key, folder, name) ? name : key;
    if (modified)
        text << " *";
    return " " + text + " ";
}

int compareKeysNaturally (const juce::String& a, const juce::String& b)
{
    const auto* pa = a.toRawUTF8();
    const auto* pb = b.toRawUTF8();
    size_t d = 0;
    while (pa[d] != 0 && pa[d] == pb[d])
        ++d;
    if (pa[d] == 0 && pb[d] == 0)
        return 0;

    // The comparison moves one character at a time, except over runs of digits (compared as
    // numbers) and white space; restarting on an identical ASCII character that is neither
    // leaves it where it would have been.
    auto start = (int)d - 1;
    const auto isPlain = [] (char c)
    {
        return (unsigned char)c < 0x80 && c != 0 && !juce::CharacterFunctions::isDigit (c) &&
               !juce::CharacterFunctions::isWhitespace (c);
    };
    while (start >= 0 && !isPlain (pa[start]))
        --start;
    if (start <= 0)
        return a.compareNatural (b);

    const juce::String tail (juce::CharPointer_UTF8 (pa + start));
    return tail.compareNatural (juce::StringRef (juce::String::CharPointerType (pb + start)));
}

std::vector<PresetEntry> scanPresetFolder (const juce::File& root)
{
    const auto paths = PresetPaths::listPresetPaths (root);
    const auto rootPrefix = root.getFullPathName().toStdString() + "/";
    std::vector<PresetKeys::ScannedFile> scanned;
    scanned.reserve (paths.size());
    for (const auto& path : paths)
    {
        const auto below = path.compare (0, rootPrefix.size(), rootPrefix) == 0;
        scanned.push_back ({below ? path.substr (rootPrefix.size()) : path,
                            presetKeyForFile (root, juce::File (juce::String (path)))});
    }
    const auto keys = PresetKeys::uniqueKeys (scanned);

    std::vector<PresetEntry> list;
    list.reserve (paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        list.push_back ({keys[i], keys[i], isFactoryPresetKey (keys[i]), paths[i]});

    // Keys that differ only in letter case go by their exact order, so the list, and with it
    // Previous and Next, never depends on the order in which the folder lists its files.
    std::sort (list.begin(), list.end(),
               [] (const PresetEntry& a, const PresetEntry& b)
               {
                   const auto natural = compareKeysNaturally (a.key, b.key);
                   return natural != 0 ? natural < 0 : a.key < b.key;
               });
    return list;
}

std::string listedPath (const std::vector<PresetEntry>& list, const juce::String& key)
{
    const auto found =
        std::find_if (list.begin(), list.end(), [&key] (const PresetEntry& e) { return e.key == key; });
    return found == list.end() ? std::string() : found->path;
}

juce::String keyOfListedPath (const std::vector<PresetEntry>& list, const std::string& path)
{
    const auto found = std::find_if (
        list.begin(), list.end(), [&path] (const PresetEntry& e) { return !path.empty() && e.path == path; });
    return found == list.end() ? juce::String() : found->key;
}

juce::String asListedOrTrimmed (const std::vector<PresetEntry>& list, const juce::String& key)
{
    return listedPath (list, key).empty() ? key.trim() : key;
}

int findPresetIndex (const std::vector<PresetEntry>& list, const juce::String& key)
{
    const auto indexWhere = [&list] (auto matches)
    {
        const auto found = std::find_if (list.begin(), list.end(), matches);
        return found == list.end() ? -1 : (int)std::distance (list.begin(), found);
    };

    const auto exact = indexWhere ([&key] (const PresetEntry& e) { return e.key == key; });
    return exact >= 0 ? exact
                      : indexWhere ([&key] (const PresetEntry& e) { return e.key.equalsIgnoreCase (key); });
}

int stepIndex (int index, int count, int direction)
{
    if (count <= 0)
        return -1;
    return (juce::jmax (index, 0) + count + direction) % count;
}
} // namespace PresetList
