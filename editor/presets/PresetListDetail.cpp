#include "editor/presets/PresetListDetail.h"

#include "state/PresetPathDetail.h"
#include "state/PresetStore.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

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
    const auto cut = relative.lastIndexOf (".zix");
    return cut >= 0 ? relative.substring (0, cut) : relative;
}

juce::String presetDisplayText (const juce::String& key, bool modified)
{
    juce::String folder, name;
    auto text = splitPresetKey (key, folder, name) ? name : key;
    if (modified)
        text << " *";
    return " " + text + " ";
}

namespace
{
namespace fs = std::filesystem;

// Walks the presets folder with as few system calls as the directory entries allow: plain files
// in plain folders need none of their own; only links are resolved. A linked folder is entered
// only when it resolves inside the root and has not been entered before, which also ends every
// link cycle.
class PresetFolderWalk
{
public:
    explicit PresetFolderWalk (const juce::File& rootFolder) : root (toPath (rootFolder))
    {
        std::error_code error;
        realRoot = fs::canonical (root, error);
        if (!error)
            entered.insert (realRoot.string());
    }

    juce::Array<juce::File> run()
    {
        if (!realRoot.empty())
            walk (root, realRoot, 0);
        return found;
    }

private:
    static constexpr int maxDepth = 64;

    static fs::path toPath (const juce::File& file)
    {
        return fs::path (file.getFullPathName().toStdString());
    }

    bool liesInside (const fs::path& real) const
    {
        const auto& r = realRoot.native();
        const auto& p = real.native();
        return p.size() > r.size() && p.compare (0, r.size(), r) == 0 && p[r.size()] == '/';
    }

    void walk (const fs::path& folder, const fs::path& realFolder, int depth)
    {
        std::error_code error;
        for (fs::directory_iterator it (folder, error), end; !error && it != end; it.increment (error))
        {
            const auto& entry = *it;
            const auto name = entry.path().filename().string();
            if (name.empty() || name[0] == '.')
                continue; // hidden, a save in progress among them

            std::error_code typeError;
            const auto isLink = entry.is_symlink (typeError);
            if (entry.is_directory (typeError))
                enterFolder (entry.path(), realFolder / name, isLink, depth);
            else if (entry.is_regular_file (typeError) &&
                     juce::String (name).endsWithIgnoreCase (PresetStore::presetExtension))
                addFile (entry.path(), isLink);
        }
    }

    void enterFolder (const fs::path& folder, fs::path realFolder, bool isLink, int depth)
    {
        if (depth >= maxDepth)
            return;
        if (isLink)
        {
            std::error_code error;
            realFolder = fs::canonical (folder, error);
            if (error || !liesInside (realFolder))
                return;
        }
        if (entered.insert (realFolder.string()).second)
            walk (folder, realFolder, depth + 1);
    }

    void addFile (const fs::path& file, bool isLink)
    {
        if (isLink)
        {
            std::error_code error;
            const auto real = fs::canonical (file, error);
            if (error || !liesInside (real))
                return;
        }
        found.add (juce::File (juce::String (file.string())));
    }

    fs::path root, realRoot;
    std::set<std::string> entered;
    juce::Array<juce::File> found;
};
} // namespace

juce::Array<juce::File> findListablePresetFiles (const juce::File& root)
{
    if (!root.isDirectory())
        return {};
    return PresetFolderWalk (root).run();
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
    std::vector<PresetEntry> list;
    const auto files = findListablePresetFiles (root);
    list.reserve ((size_t)files.size());
    for (const auto& file : files)
    {
        const auto key = presetKeyForFile (root, file);
        list.push_back ({key, key, isFactoryPresetKey (key)});
    }
    std::sort (list.begin(), list.end(),
               [] (const PresetEntry& a, const PresetEntry& b)
               { return compareKeysNaturally (a.key, b.key) < 0; });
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
