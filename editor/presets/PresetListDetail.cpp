#include "editor/presets/PresetListDetail.h"

#include "state/PresetPathDetail.h"
#include "state/PresetStore.h"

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
    const auto relative = file.getRelativePathFrom (root).replace ("\\", "/");
    return relative.contains (".zix") ? relative.upToLastOccurrenceOf (".zix", false, false) : relative;
}

juce::String presetDisplayText (const juce::String& key, bool modified)
{
    juce::String folder, name;
    auto text = splitPresetKey (key, folder, name) ? name : key;
    if (modified)
        text << " *";
    return " " + text + " ";
}

juce::Array<juce::File> findListablePresetFiles (const juce::File& root)
{
    juce::Array<juce::File> found;
    if (!root.isDirectory())
        return found;

    // JUCE's wildcards follow the file system's letter case, so match the extension here.
    const auto what = juce::File::findFiles | juce::File::ignoreHiddenFiles;
    for (const auto& entry :
         juce::RangedDirectoryIterator (root, true, "*", what, juce::File::FollowSymlinks::noCycles))
    {
        const auto& file = entry.getFile();
        if (file.getFileName().endsWithIgnoreCase (PresetStore::presetExtension) &&
            PresetPaths::liesInsideRoot (root, file) && PresetPaths::isRegularFile (file))
            found.add (file);
    }
    return found;
}

std::vector<PresetEntry> scanPresetFolder (const juce::File& root)
{
    std::vector<PresetEntry> list;
    const auto files = findListablePresetFiles (root);
    list.reserve ((size_t)files.size());
    for (const auto& file : files)
    {
        const auto key = presetKeyForFile (root, file);
        list.push_back ({key, key, isFactoryPresetKey (key)});
    }
    std::sort (list.begin(), list.end(),
               [] (const PresetEntry& a, const PresetEntry& b) { return a.key.compareNatural (b.key) < 0; });
    return list;
}

namespace
{
// The child of folder named one of the candidates: exact names first, then ignoring case.
juce::File findChildNamed (const juce::File& folder, const juce::StringArray& candidates, int what)
{
    const auto isWanted = [what] (const juce::File& f)
    { return what == juce::File::findDirectories ? f.isDirectory() : f.existsAsFile(); };

    // getChildFile would take a leading "~" for the home folder.
    for (const auto& name : candidates)
        if (const auto child = juce::File (folder.getFullPathName() + "/" + name);
            name.isNotEmpty() && !name.containsChar ('/') && isWanted (child))
            return child;

    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, false, "*", what | juce::File::ignoreHiddenFiles))
        if (candidates.contains (entry.getFile().getFileName(), true))
            return entry.getFile();
    return {};
}

juce::File walkIgnoringCase (const juce::File& root, const juce::StringArray& parts)
{
    auto folder = root;
    for (int i = 0; i + 1 < parts.size() && folder != juce::File(); ++i)
        folder = findChildNamed (folder, {parts[i]}, juce::File::findDirectories);
    if (folder == juce::File())
        return {};

    const auto leaf = parts[parts.size() - 1];
    juce::StringArray names{leaf + PresetStore::presetExtension};
    if (leaf.endsWithIgnoreCase (PresetStore::presetExtension))
        names.add (leaf);
    return findChildNamed (folder, names, juce::File::findFiles);
}
} // namespace

juce::File findPresetFileIgnoringCase (const juce::File& root, const juce::String& key)
{
    auto parts = juce::StringArray::fromTokens (key.trim().replace ("\\", "/"), "/", {});
    parts.removeEmptyStrings();
    if (parts.isEmpty() || parts.contains ("..") || parts.contains ("."))
        return {};

    auto found =
        parts.size() == 1 ? walkIgnoringCase (root, {PresetStore::userFolderName, parts[0]}) : juce::File();
    if (found == juce::File())
        found = walkIgnoringCase (root, parts);
    if (found == juce::File() || !PresetPaths::liesInsideRoot (root, found) ||
        !PresetPaths::isRegularFile (found))
        return {};
    return found;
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
