// The shipped-presets marker file, which the sync reads to find factory files to delete. It lies
// in the user's presets folder, so it is outside input: whatever it says, the sync may only ever
// delete plain files directly in Factory, must leave every shipped preset in place and must
// rewrite the marker to the manifest.
#include "FuzzSupport.h"

#include "state/EmbeddedResources.h"
#include "state/FactoryPresetInstaller.h"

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

const FactoryPresets::Manifest& manifest()
{
    static const auto instance = FactoryPresets::buildFactoryPresetManifest();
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

void requirePlantedFilesKept()
{
    for (const auto& file : keptFiles)
        require (scratch (file.path).loadFileAsString() == file.content,
                 juce::String ("the sync deleted or changed ") + file.path);
}

const char* embeddedPreset (const juce::String& fileName, int& size)
{
    for (int i = 0; i < EmbeddedResources::getNumResources(); ++i)
        if (fileName == EmbeddedResources::getFileName (i))
            return findEmbeddedResource (EmbeddedResources::getIdentifier (i), size);
    fail ("no embedded preset named " + fileName);
}

struct ShippedPreset
{
    juce::File file;
    const char* data;
    int size;
};

// Where each shipped preset lies and what it must hold, looked up once.
const std::vector<ShippedPreset>& shippedPresets()
{
    static const auto presets = []
    {
        std::vector<ShippedPreset> list;
        for (const auto& entry : manifest())
        {
            int size = 0;
            const auto* data = embeddedPreset (entry.fileName, size);
            list.push_back ({store().getPresetsRoot().getChildFile (entry.relativePath), data, size});
        }
        return list;
    }();
    return presets;
}

void requireShippedPresetsInPlace()
{
    for (const auto& preset : shippedPresets())
    {
        juce::MemoryBlock content;
        require (preset.file.loadFileAsData (content) && content.matches (preset.data, (size_t)preset.size),
                 "the shipped preset " + preset.file.getFullPathName() + " is missing or changed");
    }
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
