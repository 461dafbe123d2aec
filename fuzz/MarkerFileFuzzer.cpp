// The shipped-presets marker file, which the sync reads to find factory files to delete. It lies
// in the user's presets folder, so it is outside input: whatever it says, the sync may only ever
// delete plain files directly in Factory, must leave every preset of the manifest in place and
// must rewrite the marker to the manifest.
#include "FuzzSupport.h"

#include "state/EmbeddedResources.h"
#include "state/FactoryPresetInstaller.h"
#include "state/KnownFileContent.h"

#include <cstring>
#include <unistd.h>
#include <vector>

namespace
{
using namespace FuzzSupport;

struct PlantedFile
{
    const char* path; // below the scratch folder
    const char* content;
};

// A user preset, a hand-made folder, a loose preset, a factory sub-folder and files outside
// the presets root that links inside it point at.
constexpr PlantedFile keptFiles[] = {
    {"Presets/User/Mine.zix", "user preset"},
    {"Presets/User/Factory/Trap.zix", "user preset in a folder named Factory"},
    {"Presets/Drums/Kick.zix", "hand-made folder"},
    {"Presets/Loose.zix", "preset in the root"},
    {"Presets/Factory/Sub/Deep.zix", "factory sub-folder"},
    {"Outside/Keep.zix", "outside the root"},
    {"Outside/Factory/Old.zix", "outside the root"},
};

// Links inside the root: to a folder outside, and a factory file that is a link to a file outside.
constexpr PlantedFile links[] = {
    {"Presets/Linked", "../Outside"},
    {"Presets/Factory/Escape", "../../Outside"},
    {"Presets/Factory/Link.zix", "../../Outside/Keep.zix"},
};

juce::File scratch (const char* path)
{
    return scratchFolder().getChildFile (path);
}

PresetStore& store()
{
    static PresetStore instance (processor().valueTreeState, scratch ("Presets"));
    return instance;
}

// A few of the shipped presets, of every kind of name they have: Default (which the installation
// always rewrites), digits, a hyphen, the longest. The sync does the same for every entry, and
// the marker is what this target is about: the other entries would only repeat file checks.
// Marker lines naming the others are stale to this manifest, as to a later version that dropped
// them.
const FactoryPresets::Manifest& manifest()
{
    static const auto instance = []
    {
        const juce::StringArray kept{"Default.zix", "808 Transition.zix", "Loop Beat Excitement 1.zix",
                                     "Acoustic Guitar Less Transient-y.zix"};
        FactoryPresets::Manifest some;
        for (const auto& entry : FactoryPresets::buildFactoryPresetManifest())
            if (kept.contains (entry.fileName))
                some.push_back (entry);
        if (some.size() != (size_t)kept.size())
            fail ("the shipped presets are not named as this target expects");
        return some;
    }();
    return instance;
}

juce::String expectedMarker()
{
    juce::StringArray paths;
    for (const auto& entry : manifest())
        paths.add (entry.relativePath);
    return FactoryPresets::buildMarkerText (paths);
}

void plantLinks()
{
    for (const auto& link : links)
    {
        const auto f = scratch (link.path);
        if (!f.isSymbolicLink())
            require (::symlink (link.content, f.getFullPathName().toRawUTF8()) == 0,
                     juce::String ("cannot plant the link ") + link.path);
    }
}

void plantAll()
{
    store().getPresetsRoot().getChildFile (PresetStore::factoryFolderName).createDirectory();
    for (const auto& file : keptFiles)
    {
        const auto f = scratch (file.path);
        f.getParentDirectory().createDirectory();
        require (f.replaceWithText (file.content), juce::String ("cannot plant ") + file.path);
    }
    plantLinks();
}

// The kept files were checked after the last run; only what a marker may rightly delete, the
// stale factory file (and any link, which the checks do not follow), comes back.
void replant()
{
    static bool planted = false;
    if (!planted)
    {
        plantAll();
        planted = true;
    }
    plantLinks();

    static constexpr const char stale[] = "stale factory preset";
    static const auto staleFile = scratch ("Presets/Factory/Old.zix");
    if (staleFile.getSize() != (juce::int64)sizeof (stale) - 1)
        writeInput (staleFile, reinterpret_cast<const std::uint8_t*> (stale), sizeof (stale) - 1);
}

std::vector<KnownFileContent>& plantedFiles()
{
    static auto files = []
    {
        std::vector<KnownFileContent> list;
        for (const auto& planted : keptFiles)
            list.emplace_back (scratch (planted.path), planted.content, std::strlen (planted.content));
        return list;
    }();
    return files;
}

void requirePlantedFilesKept()
{
    for (auto& planted : plantedFiles())
        require (planted.holdsExpected(), "the sync deleted or changed " + planted.getFile().getFullPathName());
}

const char* embeddedPreset (const juce::String& fileName, int& size)
{
    for (int i = 0; i < EmbeddedResources::getNumResources(); ++i)
        if (fileName == EmbeddedResources::getFileName (i))
            return findEmbeddedResource (EmbeddedResources::getIdentifier (i), size);
    fail ("no embedded preset named " + fileName);
}

// Where each shipped preset lies and what it must hold, looked up once.
std::vector<KnownFileContent>& shippedPresets()
{
    static auto presets = []
    {
        std::vector<KnownFileContent> list;
        for (const auto& entry : manifest())
        {
            int size = 0;
            const auto* data = embeddedPreset (entry.fileName, size);
            list.emplace_back (store().getPresetsRoot().getChildFile (entry.relativePath), data, (size_t)size);
        }
        return list;
    }();
    return presets;
}

void requireShippedPresetsInPlace()
{
    for (auto& preset : shippedPresets())
        require (preset.holdsExpected(),
                 "the shipped preset " + preset.getFile().getFullPathName() + " is missing or changed");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static const auto marker = store().getPresetsRoot().getChildFile (FactoryPresets::markerFileName);
    static const auto markerText = expectedMarker();
    replant();
    writeInput (marker, data, size);

    syncShippedPresets (store(), manifest());

    requirePlantedFilesKept();
    requireShippedPresetsInPlace();
    require (!installProblemFlag.load(), "the sync reported a problem in a writable folder");
    require (marker.loadFileAsString() == markerText, "the marker was not rewritten to the manifest");
    return 0;
}
