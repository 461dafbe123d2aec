#include "state/FactoryPresetInstaller.h"

#include "state/EmbeddedResources.h"
#include "state/KnownFileContent.h"
#include "state/PresetPathDetail.h"
#include "state/PresetStore.h"

#include <map>
#include <mutex>
#include <string>

std::atomic<bool> installProblemFlag{false};

namespace
{
using namespace FactoryPresets;

std::atomic<bool> installedOnce{false};

// The marker lists a few dozen paths; a larger file is not ours and is not read.
constexpr juce::int64 maxMarkerBytes = 1 << 20;

struct EmbeddedData
{
    const char* data = nullptr;
    int size = 0;

    bool exists() const { return data != nullptr && size > 0; }
};

// Manifest entries carry file names, not identifiers: fall back to the file-name table.
EmbeddedData findShippedPreset (const juce::String& fileName)
{
    EmbeddedData found;
    found.data = findEmbeddedResource (fileName.toRawUTF8(), found.size);
    if (found.exists())
        return found;

    for (int i = 0; i < EmbeddedResources::getNumResources(); ++i)
    {
        if (fileName.equalsIgnoreCase (EmbeddedResources::getFileName (i)))
        {
            found.data = findEmbeddedResource (EmbeddedResources::getIdentifier (i), found.size);
            return found;
        }
    }
    return {};
}

// Whether file holds exactly the embedded bytes. Every instance runs the sync: the files this
// process has compared are read again only when the file system shows a change.
bool holdsExactly (const juce::File& file, const EmbeddedData& embedded)
{
    static std::mutex knownLock;
    static std::map<std::string, KnownFileContent> known;

    const auto size = static_cast<size_t> (embedded.size);
    const auto path = file.getFullPathName().toStdString();
    const std::lock_guard<std::mutex> lock (knownLock);
    auto entry = known.find (path);
    if (entry == known.end() || !entry->second.expects (embedded.data, size))
        entry = known.insert_or_assign (path, KnownFileContent (file, embedded.data, size)).first;
    return entry->second.holdsExpected();
}

juce::StringArray readMarkerLines (const juce::File& marker)
{
    juce::StringArray lines;
    juce::MemoryBlock data;
    if (PresetPaths::readSmallFile (marker, maxMarkerBytes, data))
        lines.addLines (
            juce::String::createStringFromData (data.getData(), static_cast<int> (data.getSize())));
    return lines;
}

// Brings one manifest file up to date; false when it could not be.
bool syncOne (const juce::File& root, const juce::String& relativePath, const EmbeddedData& embedded)
{
    const auto target = root.getChildFile (relativePath);
    if (!PresetPaths::liesInsideRoot (root, target))
        return false;

    if (holdsExactly (target, embedded))
        return true; // untouched, so its modification time stays

    return writeFileAtomically (target, embedded.data, static_cast<size_t> (embedded.size)) &&
           holdsExactly (target, embedded);
}

// Deletes what the old marker lists and the manifest dropped. The marker is outside input:
// only a plain factory file reached without links is ever deleted. Returns the failures.
int removeStaleFiles (const juce::File& root, const juce::StringArray& oldLines,
                      const juce::StringArray& expected)
{
    int failures = 0;
    for (const auto& line : oldLines)
    {
        const auto rel = normalisePresetRelativePath (line);
        if (!isRemovableFactoryPath (rel) || expected.contains (rel))
            continue;

        const auto file = root.getChildFile (rel);
        if (!PresetPaths::liesInsideRootWithoutLinks (root, file) || !PresetPaths::isRegularFile (file))
            continue;

        if (!file.deleteFile())
            ++failures;
    }
    return failures;
}

bool writeMarker (const juce::File& root, const juce::StringArray& expected)
{
    const auto text = buildMarkerText (expected);
    return writeFileAtomically (root.getChildFile (markerFileName), text.toRawUTF8(),
                                text.getNumBytesAsUTF8());
}

void installResource (const juce::File& root, const juce::File& factory, int index)
{
    const auto* identifier = EmbeddedResources::getIdentifier (index);
    const juce::String fileName (EmbeddedResources::getFileName (index));
    if (identifier == nullptr || fileName.isEmpty() ||
        !fileName.endsWithIgnoreCase (PresetStore::presetExtension))
        return;

    EmbeddedData embedded;
    embedded.data = findEmbeddedResource (identifier, embedded.size);
    if (!embedded.exists())
        return;

    const auto target = factory.getChildFile (fileName);
    if (!PresetPaths::liesInsideRoot (root, target))
        return;

    // An installed preset is never overwritten here; Default always is.
    if (!fileName.equalsIgnoreCase ("Default.zix") && target.existsAsFile())
        return;

    // A write that fails leaves no file, or the old one: the sync that follows, or the next start
    // with space, puts the preset in place whole.
    const bool canWrite = target.existsAsFile() ? target.hasWriteAccess() : factory.hasWriteAccess();
    if (canWrite)
        writeFileAtomically (target, embedded.data, static_cast<size_t> (embedded.size));
}
} // namespace

void installFactoryPresets (PresetStore& store)
{
    bool expected = false;
    if (!installedOnce.compare_exchange_strong (expected, true))
        return;

    const auto& root = store.getPresetsRoot();
    const auto factory = root.getChildFile (PresetStore::factoryFolderName);
    if (!factory.isDirectory() && !factory.createDirectory().wasOk())
        return;

    for (int i = 0; i < EmbeddedResources::getNumResources(); ++i)
        installResource (root, factory, i);

    const auto defaultPreset = factory.getChildFile ("Default.zix");
    if (PresetPaths::liesInsideRoot (root, defaultPreset))
        savePresetToFile (store, defaultPreset);
}

void syncShippedPresets (const PresetStore& store, const Manifest& manifest)
{
    const auto& root = store.getPresetsRoot();
    if ((!root.isDirectory() && !root.createDirectory().wasOk()) || !root.hasWriteAccess())
    {
        installProblemFlag = true;
        return;
    }

    const auto oldLines = readMarkerLines (root.getChildFile (markerFileName));

    int missing = 0;
    int failures = 0;
    juce::StringArray expected;
    for (const auto& entry : manifest)
    {
        const auto rel = normalisePresetRelativePath (entry.relativePath);
        if (!isValidManifestPath (rel))
        {
            ++failures;
            continue;
        }
        expected.addIfNotAlreadyThere (rel);

        const auto embedded = findShippedPreset (entry.fileName);
        if (!embedded.exists())
            ++missing;
        else if (!syncOne (root, rel, embedded))
            ++failures;
    }

    // Keep stale files and the old marker until every shipped file is in place.
    if (missing > 0 || failures > 0 || removeStaleFiles (root, oldLines, expected) > 0)
    {
        installProblemFlag = true;
        return;
    }

    installProblemFlag = !writeMarker (root, expected);
}

void setUpFactoryPresets (PresetStore& store)
{
    static std::mutex setUpMutex;
    const std::lock_guard<std::mutex> lock (setUpMutex);

    const auto& root = store.getPresetsRoot();
    root.createDirectory();
    root.getChildFile (PresetStore::factoryFolderName).createDirectory();
    root.getChildFile (PresetStore::userFolderName).createDirectory();

    installFactoryPresets (store);
    syncShippedPresets (store, buildFactoryPresetManifest());
}
