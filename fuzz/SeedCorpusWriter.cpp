// Writes the seed corpora from real data: the host states and slot blocks this processor saves at
// several settings, the installed factory presets and saved user presets, and the marker file of
// a real installation; and, as regression inputs, the reproducers of earlier findings that the
// state tests keep. Usage: zorvath_fuzz_seeds <output folder>
#include "FuzzSupport.h"

#include "state/FactoryPresetDetail.h"

#include <iostream>

namespace
{
using namespace FuzzSupport;

struct Setting
{
    const char* id;
    float normalised;
};

class SeedWriter
{
public:
    explicit SeedWriter (const juce::File& folder) : out (folder) {}

    void writeAll()
    {
        writeInstalledPresetsAndMarker();
        writeReproducers();

        auto& p = processor();
        resetToPristine (p);
        saveState ("pristine");

        // Two presets in the two slots, B active and modified, keys of both kinds.
        loadFactoryPreset ("Kick Drum Huge", 0);
        p.switchToStateB();
        loadFactoryPreset ("Vox Pop Push", 1);
        set (p, {{"inputGain", 0.8f}, {"mainDriveQ", 0.1f}});
        saveState ("two-presets-b-active-modified");

        // A active again, bypass on, shortcuts and the developer switch off.
        p.switchToStateA();
        set (p, {{ParameterIds::bypassOn, 1.0f}, {"globalMix", 0.25f}});
        p.uiShortcutsEnabled = 0;
        p.bassResoPostDrive = false;
        savePreset ("bypassed-a");
        saveState ("a-active-bypassed-switches-off");

        // Every parameter at either end of its range, a user key.
        for (const float end : {0.0f, 1.0f})
        {
            resetToPristine (p);
            for (auto* parameter : p.getParameters())
                parameter->setValueNotifyingHost (end);
            p.setSlotInfo (0, "User/Extremes", true, true, std::vector<float> (17, end));
            const auto name = juce::String ("all-at-") + (end > 0.5f ? "max" : "min");
            savePreset (name);
            saveState (name);
        }

        // Each slot reset to defaults and the other one copied over it.
        resetToPristine (p);
        loadFactoryPreset ("Mastering Magic Settings", 0);
        p.copyStateSlot (0, 1);
        saveState ("a-copied-to-b");
    }

private:
    void writeInstalledPresetsAndMarker()
    {
        auto& p = processor();
        const auto& root = p.presetStore->getPresetsRoot();
        for (const auto& entry : FactoryPresets::buildFactoryPresetManifest())
            copyInto ("preset-file", root.getChildFile (entry.relativePath));

        const auto marker = root.getChildFile (FactoryPresets::markerFileName);
        write ("marker-file", "installed.txt", marker.loadFileAsString().toRawUTF8());
        // A marker written by an older version that shipped one more preset.
        write ("marker-file", "one-preset-dropped.txt",
               (marker.loadFileAsString() + "Factory/Old.zix\n").toRawUTF8());
    }

    // Each reproducer goes to the target that found it, named by its file name's start; a slot
    // block is pasted into the live and into the other slot.
    void writeReproducers()
    {
        const juce::File fixtures (ZORVATH_FUZZ_FIXTURES_DIR);
        for (const auto& file : fixtures.findChildFiles (juce::File::findFiles, false))
        {
            juce::MemoryBlock data;
            if (!file.loadFileAsData (data))
                fail ("cannot read " + file.getFullPathName());

            const auto name = "reproducer-" + file.getFileName();
            if (file.getFileName().startsWith ("host-state-"))
                write ("host-state", name, data);
            else if (file.getFileName().startsWith ("preset-"))
                write ("preset-file", name, data);
            else if (file.getFileName().startsWith ("slot-block-"))
                for (const std::uint8_t flags : {0, 1})
                {
                    juce::MemoryBlock seed (&flags, 1);
                    seed.append (data.getData(), data.getSize());
                    write ("slot-block", name + "-" + juce::String (flags), seed);
                }
            else
                fail ("no target for the reproducer " + file.getFileName());
        }
    }

    void loadFactoryPreset (const juce::String& name, int slot)
    {
        auto& p = processor();
        const auto file = resolvePresetFile (*p.presetStore, "Factory/" + name);
        if (!loadPresetFile (*p.presetStore, file))
            fail ("cannot load " + name);
        p.snapshotStateSlot (slot);
        const juce::ScopedLock state (p.stateLock);
        const juce::ScopedLock keys (p.slotKeyLock);
        p.slots[(size_t)slot].presetKey = "Factory/" + name;
    }

    static void set (ZorvathAudioProcessor& p, std::initializer_list<Setting> settings)
    {
        for (const auto& s : settings)
            p.valueTreeState.getParameter (s.id)->setValueNotifyingHost (s.normalised);
        runPendingMessageThreadWork (p);
    }

    void saveState (const juce::String& name)
    {
        auto& p = processor();
        runPendingMessageThreadWork (p);
        write ("host-state", name, hostState (p));

        // Slot blocks, with the first byte that picks the slot and the active slot.
        for (int slot = 0; slot < 2; ++slot)
        {
            juce::MemoryBlock block;
            if (!p.getStateSlotBlock (slot, block))
                fail ("no block in a slot");
            const auto flags = (std::uint8_t) (slot | (p.activeSlotIndex() << 1));
            juce::MemoryBlock seed (&flags, 1);
            seed.append (block.getData(), block.getSize());
            write ("slot-block", name + "-" + juce::String (slot), seed);
        }
    }

    void savePreset (const juce::String& name)
    {
        auto& p = processor();
        const auto file = out.getChildFile ("preset-file").getChildFile ("saved-" + name + ".zix");
        file.getParentDirectory().createDirectory();
        if (savePresetToFile (*p.presetStore, file).code != 0)
            fail ("cannot save a preset");
    }

    void copyInto (const char* corpus, const juce::File& file)
    {
        juce::MemoryBlock data;
        if (!file.loadFileAsData (data))
            fail ("cannot read " + file.getFullPathName());
        write (corpus, file.getFileName(), data);
    }

    void write (const char* corpus, const juce::String& name, const juce::MemoryBlock& data)
    {
        const auto file = out.getChildFile (corpus).getChildFile (name);
        file.getParentDirectory().createDirectory();
        if (!file.replaceWithData (data.getData(), data.getSize()))
            fail ("cannot write " + file.getFullPathName());
    }

    void write (const char* corpus, const juce::String& name, const char* text)
    {
        write (corpus, name, juce::MemoryBlock (text, std::strlen (text)));
    }

    juce::File out;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zorvath_fuzz_seeds <output folder>\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    initialise();
    folder.deleteRecursively();
    SeedWriter (folder).writeAll();
    return 0;
}
