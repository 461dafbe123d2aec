/*
 * Exercises the factory-preset installation that constructing a ZorvathAudioProcessor triggers,
 * then inspects the presets folder on disk. The helpers locate the root, the marker file and each
 * Factory file, and compare a file's bytes with the embedded copy found by file name.
 * expectAllShippedFilesInPlace is the shared success check: all 27 files hold their shipped bytes,
 * the marker text is exact, and installProblemFlag is clear. The failure tests put file-size
 * limits, folders, plain files and symbolic links where the installer writes, then expect the flag
 * to be set with no existing bytes lost.
 */
#include "state/FactoryPresetInstaller.h"
#include "engine/ZorvathAudioProcessor.h"
#include "state/EmbeddedResources.h"
#include "common/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <thread>

// Every test runs in a process of its own with an empty home folder, so each one starts before
// the once-per-process installation.
namespace
{
// The 27 shipped presets, in the order expectedMarker writes them.
const char* const shippedNames[] = {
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

juce::File presetsRoot()
{
    return PresetStore::defaultPresetsRoot();
}

juce::File marker()
{
    return presetsRoot().getChildFile (FactoryPresets::markerFileName);
}

juce::File factoryFile (const juce::String& name)
{
    return presetsRoot().getChildFile ("Factory").getChildFile (name + ".zix");
}

// One "Factory/<name>.zix\n" line per shipped name, in array order, so the marker check also fixes
// the line order and the LF endings.
juce::String expectedMarker()
{
    juce::String text;
    for (const auto* name : shippedNames)
        text << "Factory/" << name << ".zix\n";
    return text;
}

// Scans the table linearly by file name and returns an empty block when no resource has that name.
juce::MemoryBlock embedded (const juce::String& fileName)
{
    for (int i = 0; i < EmbeddedResources::getNumResources(); ++i)
    {
        if (fileName == EmbeddedResources::getFileName (i))
        {
            int size = 0;
            const auto* data = findEmbeddedResource (EmbeddedResources::getIdentifier (i), size);
            return { data, static_cast<size_t> (size) };
        }
    }
    return {};
}

bool holdsShippedBytes (const juce::String& name)
{
    juce::MemoryBlock content;
    return factoryFile (name).loadFileAsData (content) && content == embedded (name + ".zix");
}

void expectAllShippedFilesInPlace()
{
    for (const auto* name : shippedNames)
        EXPECT_TRUE (holdsShippedBytes (name)) << name;
    EXPECT_EQ (marker().loadFileAsString(), expectedMarker());
    EXPECT_FALSE (installProblemFlag.load());
}

juce::File write (const juce::String& relativePath, const juce::String& text)
{
    auto file = presetsRoot().getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    // Writes no byte-order mark and converts no line endings, so the "\r", "\r\n" and "\n" endings
    // given for marker text reach the disk unchanged.
    file.replaceWithText (text, false, false, nullptr);
    return file;
}

void expectParametersAtDefaults (ZorvathAudioProcessor& processor)
{
    // Compares normalised values. Parameters that are not RangedAudioParameter are skipped.
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            EXPECT_FLOAT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
}

// A start on a nearly full disk, made with a file-size limit: the Default a previous start
// installed keeps every byte, every preset in Factory is whole (one that could not be written is
// simply missing, never empty or short), the problem is flagged, and the next start with space
// completes the set.
void expectAStartWithoutSpaceToLoseNothing (rlim_t limit)
{
    // Default is written by hand with its shipped bytes, standing for a previous start that
    // installed it.
    const auto defaultBytes = embedded ("Default.zix");
    ASSERT_TRUE (factoryFile ("Default").getParentDirectory().createDirectory());
    ASSERT_TRUE (factoryFile ("Default").replaceWithData (defaultBytes.getData(), defaultBytes.getSize()));
    {
        const ScopedFileSizeLimit limited (limit);
        ASSERT_TRUE (limited.isApplied());
        // Constructed and destroyed while the limit still applies, so every write of this start is
        // limited.
        ZorvathAudioProcessor withoutSpace;
    }

    EXPECT_TRUE (installProblemFlag.load());
    EXPECT_TRUE (holdsShippedBytes ("Default"));
    const auto factory = presetsRoot().getChildFile ("Factory");
    // Any file present must match its embedded bytes, so a partial or empty preset fails here.
    for (const auto& file : factory.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        EXPECT_TRUE (holdsShippedBytes (file.getFileNameWithoutExtension())) << file.getFileName();
    // The marker is not written by a start that could not install every file.
    EXPECT_FALSE (marker().exists());

    ZorvathAudioProcessor withSpace;
    expectAllShippedFilesInPlace();
}

TEST (FactoryPresetInstallerTest, AStartWhereEveryWriteFailsLosesNothing)
{
    expectAStartWithoutSpaceToLoseNothing (0);
}

// 200 bytes of presets of 800 and more.
TEST (FactoryPresetInstallerTest, AStartWhereWritesComeUpShortLosesNothing)
{
    // Preset sizes run from 909 to 978 bytes, so every preset write is cut off at 200.
    expectAStartWithoutSpaceToLoseNothing (200);
}

TEST (FactoryPresetInstallerTest, FirstInstanceInstallsEveryPresetAndTheMarker)
{
    ZorvathAudioProcessor processor;

    EXPECT_TRUE (presetsRoot().getChildFile ("User").isDirectory());
    expectAllShippedFilesInPlace();
    EXPECT_EQ (
        presetsRoot().getChildFile ("Factory").getNumberOfChildFiles (juce::File::findFilesAndDirectories),
        27);
    // Counts only direct children of the root whose names contain "temp".
    EXPECT_EQ (presetsRoot().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*temp*"), 0);

    expectParametersAtDefaults (processor);
    // Every slot starts on the Default factory preset.
    for (const auto& slot : processor.slots)
        EXPECT_EQ (slot.presetKey, "Factory/Default");
}

TEST (FactoryPresetInstallerTest, LaterInstancesRestoreEditedAndDeletedFilesOnly)
{
    {
        ZorvathAudioProcessor first;
    }

    write ("Factory/Kick Drum Huge.zix", "edited by hand");
    ASSERT_TRUE (factoryFile ("Vox Pop Push").deleteFile());
    const auto untouched = factoryFile ("Snare Big Thump");
    // The old modification time shows whether the file was rewritten. It must survive the second
    // start, so a file whose bytes already match is left alone.
    const juce::Time longAgo (2001, 0, 1, 12, 0);
    ASSERT_TRUE (untouched.setLastModificationTime (longAgo));

    ZorvathAudioProcessor second;

    expectAllShippedFilesInPlace();
    EXPECT_EQ (untouched.getLastModificationTime(), longAgo);
}

TEST (FactoryPresetInstallerTest, StaleMarkerLinesDeleteOnlyPlainFactoryFiles)
{
    const auto outside =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("outside/Theirs.zix");
    outside.getParentDirectory().createDirectory();
    ASSERT_TRUE (outside.replaceWithText ("not ours"));

    struct Case
    {
        const char* line;
        const char* file; // what exists before the sync, relative to the root
        bool deleted;
    };
    // Only a line naming a plain .zix file directly inside "Factory" deletes, and the match is
    // case-sensitive. Surrounding spaces, a leading backslash and a doubled slash are tolerated,
    // as the second case shows. User files, other folders, root-level files, a ".." escape,
    // non-.zix names, nested, hidden and folder entries, and lowercase "factory" all survive.
    const Case cases[] = {
        { "Factory/Old Preset.zix", "Factory/Old Preset.zix", true },
        { "  \\Factory//Older.zix ", "Factory/Older.zix", true },
        { "User/Mine.zix", "User/Mine.zix", false },
        { "user/Mine.zix", "user/Mine.zix", false },
        { "Live/Hand Made.zix", "Live/Hand Made.zix", false },
        { "Loose.zix", "Loose.zix", false },
        { "Factory/../User/Other.zix", "User/Other.zix", false },
        { "Factory/notes.txt", "Factory/notes.txt", false },
        { "Factory/Deeper/Bass.zix", "Factory/Deeper/Bass.zix", false },
        { "Factory/.Hidden.zix", "Factory/.Hidden.zix", false },
        { "Factory/Folder.zix", "Factory/Folder.zix/inside.zix", false },
        { "factory/Lower.zix", "factory/Lower.zix", false },
    };

    juce::String markerText;
    for (const auto& c : cases)
    {
        write (c.file, "precious");
        // These lines end in CRLF. The link lines below use a bare CR, a bare LF and an absolute
        // path.
        markerText << c.line << "\r\n";
    }
    // Factory/Linked.zix links to a file outside the root, and Through links to the folder holding
    // it. Neither may lead to a deletion outside the root.
    ASSERT_TRUE (outside.createSymbolicLink (presetsRoot().getChildFile ("Factory/Linked.zix"), true));
    ASSERT_TRUE (
        outside.getParentDirectory().createSymbolicLink (presetsRoot().getChildFile ("Through"), true));
    markerText << "Factory/Linked.zix\r"
               << "Through/" << outside.getFileName() << "\n"
               << "/" << outside.getFullPathName() << "\n";
    write (FactoryPresets::markerFileName, markerText);

    ZorvathAudioProcessor processor;

    for (const auto& c : cases)
        EXPECT_EQ (! presetsRoot().getChildFile (c.file).exists(), c.deleted) << c.line;
    EXPECT_EQ (outside.loadFileAsString(), "not ours");
    EXPECT_TRUE (presetsRoot().getChildFile ("Factory/Linked.zix").isSymbolicLink());
    expectAllShippedFilesInPlace();
    outside.deleteFile();
}

TEST (FactoryPresetInstallerTest, FailedSyncKeepsStaleFilesAndTheOldMarker)
{
    {
        ZorvathAudioProcessor first;
    }
    write ("Factory/Old Preset.zix", "stale");
    const auto oldMarker = expectedMarker() + "Factory/Old Preset.zix\n";
    write (FactoryPresets::markerFileName, oldMarker);
    ASSERT_TRUE (factoryFile ("Kick Drum Huge").deleteFile());
    // A folder in place of Kick Drum Huge.zix makes its reinstall fail and turns this start's sync
    // into a failure.
    write ("Factory/Kick Drum Huge.zix/blocker", "a folder where a preset belongs");

    ZorvathAudioProcessor second;

    EXPECT_TRUE (installProblemFlag.load());
    // When the sync fails, the stale file and the old marker are both kept.
    EXPECT_TRUE (factoryFile ("Old Preset").existsAsFile());
    EXPECT_EQ (marker().loadFileAsString(), oldMarker);
    // Presets that were already whole stay in place.
    EXPECT_TRUE (holdsShippedBytes ("Vox Pop Push"));
}

TEST (FactoryPresetInstallerTest, UnusablePresetsRootSetsTheFlagAndLosesNothing)
{
    const auto root = presetsRoot();
    root.getParentDirectory().createDirectory();
    // A plain file sits where the presets folder belongs.
    ASSERT_TRUE (root.replaceWithText ("a plain file where the presets folder belongs"));

    ZorvathAudioProcessor processor;

    EXPECT_TRUE (installProblemFlag.load());
    EXPECT_EQ (root.loadFileAsString(), "a plain file where the presets folder belongs");
    expectParametersAtDefaults (processor);
    EXPECT_EQ (processor.slots[0].presetKey, "Factory/Default");
}

TEST (FactoryPresetInstallerTest, FactoryFolderLinkedOutOfTheRootIsNotWrittenThrough)
{
    const auto outside =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    presetsRoot().createDirectory();
    // Factory is a link to a folder outside the root.
    ASSERT_TRUE (outside.createSymbolicLink (presetsRoot().getChildFile ("Factory"), true));

    ZorvathAudioProcessor processor;

    EXPECT_TRUE (installProblemFlag.load());
    // Only visible entries are counted. Nothing may have been written into the linked folder.
    EXPECT_EQ (
        outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles),
        0);
    expectParametersAtDefaults (processor);
}

TEST (FactoryPresetInstallerTest, HostileMarkerIsNotReadAndGetsReplaced)
{
    presetsRoot().createDirectory();
    // Reading through this would never end.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (marker(), true));

    ZorvathAudioProcessor processor;

    // The marker is replaced by a regular file instead of being read or written through the link.
    EXPECT_FALSE (marker().isSymbolicLink());
    expectAllShippedFilesInPlace();
}

TEST (FactoryPresetInstallerTest, InstancesBuiltOnSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    // Six instances are constructed at the same time, so the installation runs concurrently.
    for (int i = 0; i < 6; ++i)
        threads.emplace_back ([] { ZorvathAudioProcessor processor; });
    for (auto& thread : threads)
        thread.join();

    expectAllShippedFilesInPlace();
    // A recursive search finds exactly one hidden file, the marker, so the concurrent installs
    // left no hidden temporary files behind.
    const auto hidden = presetsRoot().findChildFiles (juce::File::findFiles, true, ".*");
    ASSERT_EQ (hidden.size(), 1);
    EXPECT_EQ (hidden[0], marker());
}

TEST (FactoryPresetInstallerTest, EveryShippedPresetLoadsWithItsOwnValues)
{
    ZorvathAudioProcessor processor;
    auto& store = *processor.presetStore;

    for (const auto* name : shippedNames)
    {
        const auto file = resolvePresetFile (store, juce::String ("Factory/") + name);
        ASSERT_TRUE (loadPresetFile (store, file)) << name;

        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);
        const auto* params = xml.get();
        if (params->hasTagName ("zorvathPreset")) // the Default's nesting
            params = params->getChildByName ("STATE")->getChildByName ("zorvathParams");
        for (auto* param : params->getChildIterator())
        {
            const auto id = param->getStringAttribute ("id");
            auto* parameter = processor.valueTreeState.getParameter (id);
            ASSERT_NE (parameter, nullptr) << name << " " << id;
            const auto expected = param->getStringAttribute ("value").getFloatValue();
            // The tolerance is relative, with a floor of 1.0: 14373.458 allows about 1.44, while
            // 0.5 allows 1e-4.
            EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), expected,
                         1.0e-4f * std::max (1.0f, std::abs (expected)))
                << name << " " << id;
        }
    }

    // Loading Default after all the others brings every parameter back to its default, so
    // Default's values equal the parameter defaults.
    ASSERT_TRUE (loadPresetFile (store, resolvePresetFile (store, "Factory/Default")));
    expectParametersAtDefaults (processor);
}
} // namespace
