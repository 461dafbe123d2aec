/*
 * Builds the flat row list of the preset call-out from a scanned preset list, and counts how many
 * of those rows stay visible. buildPresetMenuRows splits each key into a folder and a name, then
 * sorts every folder with sortFolder. It drops root entries whose leaf name matches a factory
 * preset, then emits a header and preset rows for each folder in folderOrder. The surviving root
 * entries follow under a "User" header, and the separator, save and delete rows close the list.
 * countVisibleRows walks that same sequence, so each header decides whether the preset rows after
 * it count.
 */
#include "editor/presets/PresetMenuDetail.h"

#include "editor/presets/PresetListDetail.h"

#include <algorithm>

namespace PresetMenu
{
namespace
{
// Only a capacity hint for the row vector; a longer menu simply grows it.
constexpr size_t reservedRows = 256;
const char* const factoryFolder = "Factory";
const char* const userFolder = "User";

bool naturalLess (const juce::String& a, const juce::String& b)
{
    // Both sides are lower-cased first, so letter case never decides the order.
    return PresetList::compareKeysNaturally (a.toLowerCase(), b.toLowerCase()) < 0;
}

// An entry with its lower-cased name, made once instead of on every comparison.
struct SortableEntry
{
    juce::String lowerName;
    const PresetEntry* entry;
};

// In the factory folder, the entry keyed "Factory/Default" (any case) goes ahead of all others;
// everywhere else, and between two such entries, the natural order of the lower-cased names
// decides.
bool sortedBefore (bool isFactoryFolder, const SortableEntry& a, const SortableEntry& b)
{
    if (isFactoryFolder)
    {
        const auto da = a.entry->key.equalsIgnoreCase ("Factory/Default");
        const auto db = b.entry->key.equalsIgnoreCase ("Factory/Default");
        if (da != db)
            return da;
    }
    return PresetList::compareKeysNaturally (a.lowerName, b.lowerName) < 0;
}

// Sorts pointers into entries instead of the entries, then copies them out in order; the pointers
// stay valid because entries is replaced only by the final move.
void sortFolder (std::vector<PresetEntry>& entries, bool isFactoryFolder)
{
    std::vector<SortableEntry> sortable;
    sortable.reserve (entries.size());
    for (const auto& entry : entries)
        sortable.push_back ({entry.name.toLowerCase(), &entry});
    std::sort (sortable.begin(), sortable.end(),
               [isFactoryFolder] (const SortableEntry& a, const SortableEntry& b)
               { return sortedBefore (isFactoryFolder, a, b); });

    std::vector<PresetEntry> sorted;
    sorted.reserve (entries.size());
    for (const auto& item : sortable)
        sorted.push_back (*item.entry);
    entries = std::move (sorted);
}

juce::String leafName (const juce::String& key)
{
    // A key with no slash, or one ending in a slash, comes back whole: "Factory/Bass" gives
    // "Bass", "Pad" gives "Pad".
    return key.contains ("/") && !key.endsWith ("/") ? key.fromLastOccurrenceOf ("/", false, false) : key;
}

std::vector<juce::String> folderOrder (const std::map<juce::String, std::vector<PresetEntry>>& folders)
{
    std::vector<juce::String> order;
    for (const auto& folder : folders)
        order.push_back (folder.first);
    std::sort (order.begin(), order.end(), naturalLess);

    const auto factory =
        std::find_if (order.begin(), order.end(),
                      [] (const juce::String& f) { return f.equalsIgnoreCase (factoryFolder); });
    // Moves the Factory folder, matched in any case, to the front while the rest keep natural
    // order: {"Alpha", "Factory", "Zeta"} becomes {"Factory", "Alpha", "Zeta"}.
    if (factory != order.end())
        std::rotate (order.begin(), factory, factory + 1);
    return order;
}

juce::StringArray factoryLeafNames (const std::map<juce::String, std::vector<PresetEntry>>& folders)
{
    juce::StringArray names;
    // The map lookup compares exactly, so only a folder spelled "Factory" supplies names here.
    if (const auto factory = folders.find (factoryFolder); factory != folders.end())
        for (const auto& entry : factory->second)
            names.addIfNotAlreadyThere (entry.key.fromLastOccurrenceOf ("/", false, false), true);
    return names;
}

void addPresetRows (std::vector<PresetMenuRow>& rows, const std::vector<PresetEntry>& entries,
                    const juce::String& currentKey)
{
    for (const auto& entry : entries)
        rows.push_back ({PresetMenuRow::preset, entry.key, entry.name, entry.key == currentKey});
}
} // namespace

void addFolderHeaderRow (std::vector<PresetMenuRow>& rows, const juce::String& folder)
{
    // The header keeps the folder as its key and shows it upper-cased; countVisibleRows looks up
    // the expansion state by that key.
    rows.push_back ({PresetMenuRow::folderHeader, folder, folder.toUpperCase(), false});
}

bool isFactoryNameDuplicate (const juce::StringArray& factoryNames, const juce::String& key)
{
    return factoryNames.contains (leafName (key), true);
}

std::vector<PresetMenuRow> buildPresetMenuRows (const std::vector<PresetEntry>& list,
                                                const juce::String& currentKey)
{
    std::map<juce::String, std::vector<PresetEntry>> folders;
    std::vector<PresetEntry> topLevel;
    // Each entry is taken by value, so its name can be rewritten without touching the caller's
    // list.
    for (auto entry : list)
    {
        juce::String folder, name;
        if (PresetList::splitPresetKey (entry.key, folder, name))
        {
            entry.name = name;
            folders[folder].push_back (std::move (entry));
        }
        else
        {
            // A key that does not split is shown as it stands.
            entry.name = entry.key;
            topLevel.push_back (std::move (entry));
        }
    }

    for (auto& [folder, entries] : folders)
        sortFolder (entries, folder.equalsIgnoreCase (factoryFolder));

    // With nothing scanned, one "Default" entry is listed, so the preset part of the menu is not
    // empty.
    if (topLevel.empty() && folders.empty())
        topLevel.push_back ({"Default", "Default", true, {}});

    // A file in the root named like a factory preset would show twice under one name.
    const auto factoryNames = factoryLeafNames (folders);
    topLevel.erase (std::remove_if (topLevel.begin(), topLevel.end(),
                                    [&factoryNames] (const PresetEntry& e)
                                    { return isFactoryNameDuplicate (factoryNames, e.key); }),
                    topLevel.end());
    sortFolder (topLevel, false); // a root entry's name is its key

    std::vector<PresetMenuRow> rows;
    rows.reserve (reservedRows);
    for (const auto& folder : folderOrder (folders))
    {
        addFolderHeaderRow (rows, folder);
        addPresetRows (rows, folders[folder], currentKey);
    }
    if (!topLevel.empty())
    {
        // This header follows every folder header and appears only when some root entry survived
        // the duplicate filter.
        addFolderHeaderRow (rows, userFolder);
        addPresetRows (rows, topLevel, currentKey);
    }
    // The separator and both actions are appended whatever the list held.
    rows.push_back ({PresetMenuRow::separator, {}, {}, false});
    rows.push_back ({PresetMenuRow::saveAction, {}, {}, false});
    rows.push_back ({PresetMenuRow::deleteAction, {}, {}, false});
    return rows;
}

// A header's state holds for every preset row up to the next header, while headers, the separator
// and the actions always count. Rows before any header count, because shown starts true. Example:
// a collapsed A with two presets, an unlisted B with one preset, then the three action rows gives
// 1 + 0 + 1 + 1 + 3 = 6.
int countVisibleRows (const std::vector<PresetMenuRow>& rows, const std::map<juce::String, bool>& expanded)
{
    auto count = 0;
    auto shown = true;
    for (const auto& row : rows)
    {
        if (row.type == PresetMenuRow::folderHeader)
        {
            const auto found = expanded.find (row.key.isNotEmpty() ? row.key : row.label);
            shown = found == expanded.end() || found->second;
        }
        if (row.type != PresetMenuRow::preset || shown)
            ++count;
    }
    return count;
}
} // namespace PresetMenu
