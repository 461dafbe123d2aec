/*
 * Tests the preset store's free functions over a real processor's parameter tree.
 * resolvePresetFile turns a key into a .zix path under the root. loadPresetFile and
 * loadPresetFromPath apply a file to the parameters wholly or not at all. savePresetToFile and
 * savePresetToPath write the whole tree under one of three save modes, and findPresetFiles lists
 * the presets. The fixture gives each test a fresh root folder and a new store on it, and checks
 * are made through plain values, before-and-after snapshots, result codes and the absence of
 * leftover temporary or dot-named files.
 */
#include "state/PresetStore.h"
#include "engine/ParameterIds.h"
#include "engine/ZorvathAudioProcessor.h"
#include "state/PresetPathDetail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace
{
// A store over a fresh folder of its own, on a real processor's parameter tree.
class PresetStoreTest : public ::testing::Test
{
protected:
    // The root must exist before the store is built on it; a failed assertion here ends the test
    // before any store is made.
    void SetUp() override
    {
        // The home folder is fresh for every test process.
        root = home().getChildFile ("store-root");
        ASSERT_TRUE (root.createDirectory().wasOk());
        store = std::make_unique<PresetStore> (processor.valueTreeState, root);
    }

    // Only the root is removed; folders that tests make beside it in the home folder are deleted
    // by those tests.
    void TearDown() override { root.deleteRecursively(); }

    static juce::File home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }

    // Parent folders are made first, and the text is written as given, with no byte-order mark and
    // no line-ending conversion; the write's own result is not checked.
    juce::File write (const juce::String& relativePath, const juce::String& text) const
    {
        auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }

    // Reads a parameter in its own units by converting its normalised value, e.g. inputGain in
    // decibels.
    float plain (const char* id) const
    {
        auto* p = processor.valueTreeState.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // Converts a plain value to the 0-to-1 range and sets it as a host change would.
    void setPlain (const char* id, float value)
    {
        auto* p = processor.valueTreeState.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Normalised values of every parameter, in processor order; equal snapshots before and after a
    // call show that the call changed nothing.
    std::vector<float> allValues() const
    {
        std::vector<float> values;
        for (auto* p : processor.getParameters())
            values.push_back (p->getValue());
        return values;
    }

    // E.g. ("zorvathParams", "<PARAM id=\"big\" value=\"1\"/>") gives "<zorvathParams><PARAM
    // id=\"big\" value=\"1\"/></zorvathParams>".
    static juce::String paramsFile (const juce::String& rootName, const juce::String& params)
    {
        return "<" + rootName + ">" + params + "</" + rootName + ">";
    }

    ZorvathAudioProcessor processor;
    juce::File root;
    std::unique_ptr<PresetStore> store;
};

TEST_F (PresetStoreTest, ResolvesKeysInsideTheRootOnly)
{
    // Because User/Warm.zix exists, the bare key "Warm" resolves into User.
    write ("User/Warm.zix", "x");
    ASSERT_TRUE (root.getChildFile ("Outside").createDirectory().wasOk());
    const auto outside = home().getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    // Linked is a link in the root to a folder outside it; the last case expects resolution to
    // keep such a link made by the user.
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("Linked"), true));

    struct Case
    {
        const char* key;
        const char* expected; // relative to the root; null for no file
    };
    // Keys are trimmed, backslashes become slashes and leading slashes are dropped. ".zix" is
    // added unless the key already ends in it in exactly that case, so "Default.ZIX" becomes
    // "Default.ZIX.zix". A bare name goes to User when User holds that file and otherwise to the
    // root ("Loose"), and the file need not exist. Any ".." part, a drive letter, a leading "~", a
    // blank key and a key ending in a slash all give no file.
    const Case cases[] = {
        { "Factory/Default", "Factory/Default.zix" },
        { "  Factory/Default \t", "Factory/Default.zix" },
        { "Factory\\Default", "Factory/Default.zix" },
        { "Factory/Default.zix", "Factory/Default.zix" },
        { "//Factory/Default", "Factory/Default.zix" },
        { "Factory/Default.ZIX", "Factory/Default.ZIX.zix" },
        { "Live/Sub/Bass", "Live/Sub/Bass.zix" },
        { "Warm", "User/Warm.zix" },
        { "Loose", "Loose.zix" },
        { "../Escape", nullptr },
        { "Factory/../../Escape", nullptr },
        { "Factory/..", nullptr },
        { "C:/Presets/Bass", nullptr },
        { "   ", nullptr },
        { "", nullptr },
        { "/", nullptr },
        { ".zix", nullptr },
        { "Factory/", nullptr },
        { "~/Escape", nullptr },
        { "Linked/Bass", "Linked/Bass.zix" }, // the user's link, followed out of the root
    };

    for (const auto& c : cases)
    {
        // An empty juce::File means the key was refused.
        const auto resolved = resolvePresetFile (*store, c.key);
        if (c.expected == nullptr)
            EXPECT_EQ (resolved, juce::File()) << "'" << c.key << "' gave " << resolved.getFullPathName();
        else
            EXPECT_EQ (resolved, root.getChildFile (c.expected)) << "'" << c.key << "'";
    }
    // outside lies beside the root, so TearDown would not remove it.
    outside.deleteRecursively();
}

// Bypass is on before the load and the file turns it off, yet it stays on, so the file's bypass
// value is not applied. The file uses the wrapped form, zorvathPreset then STATE then
// zorvathParams, with extra attributes on the outer elements.
TEST_F (PresetStoreTest, LoadsTheNestedDefaultFormKeepingTheBypass)
{
    setPlain (ParameterIds::bypassOn, 1.0f);
    const auto file =
        write ("Factory/Nested.zix",
               "<zorvathPreset isDefault=\"true\"><STATE><zorvathParams isStateA=\"1\">"
               "<PARAM id=\"bypassOn\" value=\"0\"/><PARAM id=\"inputGain\" value=\"-6.5\"/>"
               "<PARAM id=\"clipMode\" value=\"2\"/><PARAM id=\"mainDriveFrequency\" value=\"4000\"/>"
               "</zorvathParams></STATE></zorvathPreset>");

    ASSERT_TRUE (loadPresetFile (*store, file));
    EXPECT_FLOAT_EQ (plain (ParameterIds::bypassOn), 1.0f);
    EXPECT_FLOAT_EQ (plain (ParameterIds::inputGain), -6.5f);
    EXPECT_FLOAT_EQ (plain (ParameterIds::clipMode), 2.0f);
    EXPECT_NEAR (plain (ParameterIds::mainDriveFrequency), 4000.0f, 0.01f);
}

TEST_F (PresetStoreTest, MissingParametersTakeTheirDefaultsAndValuesAreClamped)
{
    // Both parameters are first set away from the values expected afterwards, so the checks show
    // that parameters absent from the file are reset to their defaults instead of keeping what
    // they had.
    setPlain (ParameterIds::bassDrive, 70.0f);
    setPlain (ParameterIds::headroom, 0.9f);
    const auto file =
        write ("User/Partial.zix", paramsFile ("ZORVATHPARAMS", // tree type in other letter case
                                               "<PARAM id=\"outputGain\" value=\"99\"/>"
                                               "<PARAM id=\"globalMix\" value=\"-4\"/>"));

    // 99 is clamped to the output gain's top of 36 and -4 to the mix's bottom of 0; the
    // zorvathParams root name matches here in another letter case.
    ASSERT_TRUE (loadPresetFile (*store, file));
    EXPECT_FLOAT_EQ (plain (ParameterIds::outputGain), 36.0f);
    EXPECT_FLOAT_EQ (plain (ParameterIds::globalMix), 0.0f);
    EXPECT_FLOAT_EQ (plain (ParameterIds::bassDrive), 0.0f);
    EXPECT_FLOAT_EQ (plain (ParameterIds::headroom), 0.5f);
}

TEST_F (PresetStoreTest, RefusesBrokenFilesWithoutChangingAnything)
{
    setPlain (ParameterIds::inputGain, 3.0f);
    setPlain (ParameterIds::big, 40.0f);
    // The snapshot is taken after the two changes, so every refused load below must leave exactly
    // these values.
    const auto before = allValues();

    const juce::String good = "<PARAM id=\"inputGain\" value=\"-12\"/>";
    struct Case
    {
        const char* what;
        juce::String text;
    };
    // Each broken file also holds one valid PARAM that sets inputGain to -12. Since the snapshot
    // must still match, no part of a refused file is applied. The faults cover unknown or empty
    // ids, values that are missing, not numbers, not finite or overflowing, content or stray text,
    // a repeat with another value, misplaced or too deep nesting, a wrong root or the wrapper name
    // in another case, non-XML, an empty file, an entity declaration and 140000 levels of nesting.
    const Case cases[] = {
        { "unknown id", paramsFile ("zorvathParams", good + "<PARAM id=\"warmth\" value=\"1\"/>") },
        { "not a number", paramsFile ("zorvathParams", good + "<PARAM id=\"big\" value=\"lots\"/>") },
        { "nan", paramsFile ("zorvathParams", good + "<PARAM id=\"big\" value=\"nan\"/>") },
        { "inf", paramsFile ("zorvathParams", good + "<PARAM id=\"big\" value=\"inf\"/>") },
        { "-inf", paramsFile ("zorvathParams", good + "<PARAM id=\"big\" value=\"-inf\"/>") },
        { "overflow", paramsFile ("zorvathParams", good + "<PARAM id=\"big\" value=\"1e999\"/>") },
        { "empty id", paramsFile ("zorvathParams", good + "<PARAM id=\"\" value=\"1\"/>") },
        { "no value", paramsFile ("zorvathParams", good + "<PARAM id=\"big\"/>") },
        { "content", paramsFile ("zorvathParams", good + "<PARAM id=\"big\" value=\"1\">x</PARAM>") },
        { "conflicting repeat",
          paramsFile ("zorvathParams", good + "<PARAM id=\"inputGain\" value=\"-11\"/>") },
        { "text", paramsFile ("zorvathParams", good + "stray") },
        { "nesting under the tree type", paramsFile ("zorvathParams", "<STATE>" + good + "</STATE>") },
        { "too deep",
          paramsFile ("zorvathPreset", "<STATE><STATE><STATE>" + good + "</STATE></STATE></STATE>") },
        { "other root", paramsFile ("somethingElse", good) },
        { "alias in other case", paramsFile ("ZorvathPreset", good) },
        { "not xml", "inputGain = -12" },
        { "empty", "" },
        { "entity", "<!DOCTYPE zorvathParams [<!ENTITY v \"-12\">]>"
                    "<zorvathParams><PARAM id=\"inputGain\" value=\"&v;\"/></zorvathParams>" },
        // Small enough to be read, deep enough to exhaust the stack of a recursive parser.
        { "deep nesting", paramsFile ("zorvathPreset", juce::String::repeatedString ("<a>", 140000) +
                                                           juce::String::repeatedString ("</a>", 140000)) },
    };

    for (const auto& c : cases)
    {
        // The same path is rewritten for each case before the load.
        EXPECT_FALSE (loadPresetFile (*store, write ("User/Broken.zix", c.text))) << c.what;
        EXPECT_EQ (allValues(), before) << c.what;
    }

    // A missing file, a folder and an empty File are refused as well.
    EXPECT_FALSE (loadPresetFile (*store, root.getChildFile ("User/Absent.zix")));
    EXPECT_FALSE (loadPresetFile (*store, root.getChildFile ("User")));
    EXPECT_FALSE (loadPresetFile (*store, juce::File()));

    // Far larger than any preset: refused rather than read into memory.
    const auto huge =
        paramsFile ("zorvathParams", good + juce::String::repeatedString ("<!-- padding -->", 80000));
    EXPECT_FALSE (loadPresetFile (*store, write ("User/Huge.zix", huge)));
    EXPECT_EQ (allValues(), before);
}

TEST_F (PresetStoreTest, RepeatedParamWithTheSameValueIsAccepted)
{
    const auto file =
        write ("User/Twice.zix", paramsFile ("zorvathParams", "<PARAM id=\"big\" value=\"20\"/>"
                                                              "<PARAM id=\"big\" value=\"20.0\"/>"));
    ASSERT_TRUE (loadPresetFile (*store, file));
    EXPECT_FLOAT_EQ (plain (ParameterIds::big), 20.0f);
}

TEST_F (PresetStoreTest, SaveWritesTheWholeTreeAndReplacesAnOldFile)
{
    // New Folder does not exist yet, so the first save must create it.
    const auto file = root.getChildFile ("User/New Folder/Mine.zix");
    setPlain (ParameterIds::bassAmplitude, 12.5f);
    ASSERT_EQ (savePresetToFile (*store, file).code, 0);

    setPlain (ParameterIds::bassAmplitude, 80.0f);
    setPlain (ParameterIds::clipMode, 2.0f);
    // The second save replaces the first file, so the later values are the ones read back below.
    const auto result = savePresetToFile (*store, file);
    EXPECT_EQ (result.code, 0);
    EXPECT_TRUE (result.message.isEmpty());

    const auto text = file.loadFileAsString();
    // The file starts with the UTF-8 XML declaration and a blank line, with CRLF line breaks, and
    // uses the plain zorvathParams root without the isStateA attribute of the wrapped form.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<zorvathParams>\r\n"));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("isStateA"));
    // bypassOn is written among the 18 children even though a load keeps the current bypass.
    EXPECT_EQ (xml->getNumChildElements(), 18);
    EXPECT_NE (xml->getChildByAttribute ("id", "bypassOn"), nullptr);

    setPlain (ParameterIds::bassAmplitude, 0.0f);
    setPlain (ParameterIds::clipMode, 0.0f);
    ASSERT_TRUE (loadPresetFile (*store, file));
    EXPECT_FLOAT_EQ (plain (ParameterIds::bassAmplitude), 80.0f);
    EXPECT_FLOAT_EQ (plain (ParameterIds::clipMode), 2.0f);
    // Exactly one entry in the folder, so the replace left no temporary file beside the preset.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetStoreTest, FailedSaveKeepsWhatWasThereAndLeavesNoTemporaryFile)
{
    // A folder where the preset file must go: it cannot be replaced.
    const auto occupied = root.getChildFile ("User/Taken.zix");
    write ("User/Taken.zix/inside.txt", "keep me");
    auto result = savePresetToFile (*store, occupied);
    // Code 6 with this message is the failed final replace, and the folder and its file are left
    // as they were.
    EXPECT_EQ (result.code, 6);
    EXPECT_EQ (result.message, "Failed to replace preset target with temporary file.");
    EXPECT_EQ (occupied.getChildFile ("inside.txt").loadFileAsString(), "keep me");

    // A path through a plain file: the parent folder cannot be made.
    write ("User/Plain", "not a folder");
    result = savePresetToFile (*store, root.getChildFile ("User/Plain/Mine.zix"));
    // Code 2 is the failure to make the parent folder, because User/Plain is a file.
    EXPECT_EQ (result.code, 2);
    EXPECT_EQ (result.message, "Failed to create preset parent directory.");
    EXPECT_EQ (root.getChildFile ("User/Plain").loadFileAsString(), "not a folder");

    // The search runs recursively over the whole root: nothing whose name contains "temp" survives
    // either failure.
    const auto leftovers = root.findChildFiles (juce::File::findFilesAndDirectories, true, "*temp*");
    EXPECT_TRUE (leftovers.isEmpty()) << leftovers[0].getFullPathName();
}

TEST_F (PresetStoreTest, ScanSkipsHiddenFilesAndLoopsButFollowsTheUsersLinks)
{
    write ("Factory/Default.zix", "x");
    write ("User/Warm.zix", "x");
    // A dot-named file, like a save's half-written temporary, must not be listed.
    write ("User/.Warm_temp1a2b.zix", "half written");
    write (".hidden/Secret.zix", "x");
    write ("Loose.zix", "x");
    write ("User/notes.txt", "x");
    // User/Loop leads back to the root, so a scan that followed it blindly would never end.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("User/Loop"), true)); // a cycle
    const auto outside = home().getChildFile ("outside");
    // create() also makes the outside folder.
    outside.getChildFile ("Elsewhere.zix").create();
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("Linked"), true));

    juce::StringArray found;
    for (const auto& file : findPresetFiles (*store))
        found.add (file.getRelativePathFrom (root));
    // Sorting makes the comparison independent of the order the folders give.
    found.sort (false);

    // Hidden files, hidden folders, non-.zix files and the loop are all skipped, while the link to
    // the outside folder is followed and its file is listed under the link's path.
    EXPECT_EQ (found, juce::StringArray ({ "Factory/Default.zix", "Linked/Elsewhere.zix", "Loose.zix",
                                           "User/Warm.zix" }));
    outside.deleteRecursively();
}

// Linking the User folder, another folder or the whole presets folder to a synced folder is
// common: presets saved through the link are found, listed and loaded by their usual keys.
TEST_F (PresetStoreTest, PresetsBehindTheUsersLinksAreSavedFoundListedAndLoaded)
{
    const auto synced = home().getChildFile ("Synced");
    ASSERT_TRUE (synced.getChildFile ("User").createDirectory().wasOk());
    ASSERT_TRUE (synced.getChildFile ("Live").createDirectory().wasOk());
    const auto linkedRoot = home().getChildFile ("LinkedRoot");
    ASSERT_TRUE (root.createSymbolicLink (linkedRoot, true));

    struct Case
    {
        const char* what;
        juce::File root;
        juce::File linkTarget; // linked in as the key's folder; none: a plain folder
        const char* key;
        const char* bareName; // the key without its folder, when that folder is User
    };
    // The root itself reached through a link, User replaced by a link into the synced folder, and
    // Live replaced the same way.
    const Case cases[] = {
        { "linked presets folder", linkedRoot, {}, "User/Warm", "Warm" },
        { "linked User folder", root, synced.getChildFile ("User"), "User/Mine", "Mine" },
        { "linked other folder", root, synced.getChildFile ("Live"), "Live/Bass", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new store is built for each case on the root path the case names, which may be the
        // link.
        PresetStore linkedStore (processor.valueTreeState, c.root);
        // The key's first folder, e.g. "User" from "User/Mine".
        const auto folder = juce::String (c.key).upToFirstOccurrenceOf ("/", false, false);
        if (c.linkTarget != juce::File())
        {
            // Removes the folder an earlier case may have left there, so that the link can take
            // its name.
            c.root.getChildFile (folder).deleteRecursively();
            ASSERT_TRUE (c.linkTarget.createSymbolicLink (c.root.getChildFile (folder), true));
        }
        else
        {
            // The linked-root case needs a real User folder behind the link.
            c.root.getChildFile (folder).createDirectory();
        }

        const auto file = resolvePresetFile (linkedStore, c.key);
        // The resolved path keeps the link path rather than the folder the link leads to.
        ASSERT_EQ (file, c.root.getChildFile (juce::String (c.key) + ".zix"));
        setPlain (ParameterIds::bassDrive, 37.0f);
        ASSERT_EQ (savePresetToFile (linkedStore, file).code, 0);
        if (c.linkTarget != juce::File())
        {
            EXPECT_TRUE (c.linkTarget.getChildFile (file.getFileName()).existsAsFile()) << "saved through the link";
        }

        if (c.bareName != nullptr)
        {
            // A bare name also finds the preset when User is a link.
            EXPECT_EQ (resolvePresetFile (linkedStore, c.bareName), file);
        }

        juce::StringArray listed;
        for (const auto& f : findPresetFiles (linkedStore))
            listed.add (f.getRelativePathFrom (c.root));
        EXPECT_TRUE (listed.contains (juce::String (c.key) + ".zix")) << listed.joinIntoString (", ");

        setPlain (ParameterIds::bassDrive, 0.0f);
        EXPECT_TRUE (loadPresetFile (linkedStore, resolvePresetFile (linkedStore, c.key)));
        EXPECT_FLOAT_EQ (plain (ParameterIds::bassDrive), 37.0f);
    }
    // linkedRoot is itself a link, so deleting it leaves the real root alone.
    linkedRoot.deleteFile();
    synced.deleteRecursively();
}
// Two instances saving the same new name: the later one must not replace the earlier file
// unasked. Whatever holds the name (a file, a dangling link, a folder) stays as it was.
TEST_F (PresetStoreTest, ASaveThatMayNotReplaceLeavesWhateverHoldsTheNameAlone)
{
    write ("User/Taken.zix", "earlier");
    write ("User/Folder.zix/inside.txt", "keep me");
    // Dangling.zix is a link to User/Nowhere.zix, which does not exist.
    ASSERT_TRUE (root.getChildFile ("User/Nowhere.zix")
                     .createSymbolicLink (root.getChildFile ("User/Dangling.zix"), true));

    for (const auto* name : {"Taken.zix", "Folder.zix", "Dangling.zix"})
    {
        // With keepExisting, any entry holding the name counts as taken, even a link that leads
        // nowhere.
        const auto result = savePresetToFile (*store, root.getChildFile ("User").getChildFile (name),
                                              PresetSaveMode::keepExisting);
        EXPECT_EQ (result.code, PresetSaveResult::targetExists) << name;
    }
    EXPECT_EQ (root.getChildFile ("User/Taken.zix").loadFileAsString(), "earlier");
    EXPECT_EQ (root.getChildFile ("User/Folder.zix/inside.txt").loadFileAsString(), "keep me");
    EXPECT_TRUE (root.getChildFile ("User/Dangling.zix").isSymbolicLink());

    const auto fresh = root.getChildFile ("User/Fresh.zix");
    // keepExisting saves under a fresh name, and replaceExisting may then overwrite that file.
    EXPECT_EQ (savePresetToFile (*store, fresh, PresetSaveMode::keepExisting).code, 0);
    EXPECT_TRUE (loadPresetFile (*store, fresh));
    EXPECT_EQ (savePresetToFile (*store, fresh, PresetSaveMode::replaceExisting).code, 0);

    const auto leftovers = root.findChildFiles (juce::File::findFilesAndDirectories, true, "*temp*");
    EXPECT_TRUE (leftovers.isEmpty()) << leftovers[0].getFullPathName();
}

// The check and the move are one step: a file that appears after any earlier check is still not
// replaced, by the no-replace rename and by the hard-link way used where that rename is refused.
TEST_F (PresetStoreTest, MovingWithoutReplacingNeverReplacesAFileThatAppeared)
{
    using PresetPaths::MoveOutcome;
    using Move = MoveOutcome (*) (const juce::File&, const juce::File&);
    // Both ways share one signature, so one loop runs the same checks on each.
    const std::pair<const char*, Move> ways[] = {{"rename", PresetPaths::moveWithoutReplacing},
                                                 {"hard link", PresetPaths::moveByHardLink}};
    for (const auto& [way, move] : ways)
    {
        const auto source = write ("User/.incoming", "new");
        const auto target = write ("User/Appeared.zix", "other instance");
        // The target is there before the move, so the result is targetExists and neither file
        // changes.
        EXPECT_EQ (move (source, target), MoveOutcome::targetExists) << way;
        EXPECT_EQ (target.loadFileAsString(), "other instance") << way;
        EXPECT_EQ (source.loadFileAsString(), "new") << way;

        ASSERT_TRUE (target.deleteFile());
        // Once the target is gone, the same call moves the file and the source no longer exists.
        EXPECT_EQ (move (source, target), MoveOutcome::moved) << way;
        EXPECT_EQ (target.loadFileAsString(), "new") << way;
        EXPECT_FALSE (source.exists()) << way;
        ASSERT_TRUE (target.deleteFile());
    }
}

// A link inside the root that leads back into it never lists a folder a second time under
// another path: the Factory presets stay Factory presets, whatever order the folder gives.
TEST_F (PresetStoreTest, LinksBackIntoTheRootListNothingTwice)
{
    write ("Factory/Default.zix", "x");
    write ("Factory/Punch.zix", "x");
    write ("User/Warm.zix", "x");
    // "AAA" sorts before Factory and the User links sort after it, so the expected listing, which
    // names the files only by their Factory paths, is checked whichever path the scan meets first.
    for (const auto* name : {"User/AFactory", "User/ZFactory", "AAA"})
        ASSERT_TRUE (root.getChildFile ("Factory").createSymbolicLink (root.getChildFile (name), true));

    juce::StringArray found;
    for (const auto& file : findPresetFiles (*store))
        found.add (file.getRelativePathFrom (root));
    found.sort (false);
    EXPECT_EQ (found, juce::StringArray ({"Factory/Default.zix", "Factory/Punch.zix", "User/Warm.zix"}));
}
} // namespace

namespace
{
// A symbolic link holding exactly target's text, relative or absolute.
bool makeLink (const juce::String& target, const juce::File& link)
{
    // The link text is stored exactly as given, so a relative target stays relative; the result is
    // true on success.
    return ::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

juce::String linkText (const juce::File& link)
{
    char buffer[4096];
    // readlink adds no terminating zero, so the returned length bounds the text; on failure it
    // returns -1 and the helper gives an empty string.
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), buffer, sizeof (buffer));
    return length < 0 ? juce::String() : juce::String::fromUTF8 (buffer, (int)length);
}

// True only when the file parses, its root is zorvathParams and the first bassDrive PARAM holds a
// value within 1e-4 of the given one.
bool isPresetWithBassDrive (const juce::File& file, double value)
{
    const auto xml = juce::parseXML (file);
    if (xml == nullptr || !xml->hasTagName ("zorvathParams"))
        return false;
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == ParameterIds::bassDrive)
            return std::abs (param->getDoubleAttribute ("value") - value) < 1.0e-4;
    return false;
}

juce::StringArray hiddenFilesIn (const juce::File& folder)
{
    juce::StringArray names;
    // Searches recursively for files whose names begin with a dot, which is where a leftover
    // temporary would show.
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, ".*"))
        names.add (f.getFullPathName());
    return names;
}
} // namespace

// A user preset kept in a synced folder and linked into User: overwriting it writes the synced
// file, by whatever chain of links leads there, and the link stays as the user made it.
TEST_F (PresetStoreTest, OverwritingALinkedUserPresetWritesWhereTheLinkLeads)
{
    const auto synced = home().getChildFile ("Synced");
    ASSERT_TRUE (synced.getChildFile ("deep/real").createDirectory().wasOk());
    ASSERT_TRUE (synced.getChildFile ("deep/real").createSymbolicLink (synced.getChildFile ("Alias"), true));
    const auto user = root.getChildFile ("User");
    ASSERT_TRUE (user.createDirectory().wasOk());

    struct Case
    {
        const char* what;
        const char* linkName;
        juce::String linkTarget; // as written into the link
        juce::File written;      // the file that must take the new content
    };
    const auto syncedPath = synced.getFullPathName();
    // The relative link is read from User: two levels up from store-root/User is the home folder,
    // so it leads to Synced/Rel.zix. Hop.zix leads on to deep/Chain.zix. Alias leads to deep/real,
    // whose parent is deep, so Up.zix is written there.
    const Case cases[] = {
        {"absolute link", "Warm.zix", syncedPath + "/Warm.zix", synced.getChildFile ("Warm.zix")},
        {"relative link", "Rel.zix", "../../Synced/Rel.zix", synced.getChildFile ("Rel.zix")},
        {"link to a link", "Chain.zix", syncedPath + "/Hop.zix", synced.getChildFile ("deep/Chain.zix")},
        // ".." after a linked folder leaves the folder the link leads to, not the link's own.
        {"dot-dot after a linked folder", "Up.zix", syncedPath + "/Alias/../Up.zix",
         synced.getChildFile ("deep/Up.zix")},
    };
    ASSERT_TRUE (makeLink ("deep/Chain.zix", synced.getChildFile ("Hop.zix")));
    // This decoy sits where a textual ".." would lead and must stay untouched.
    synced.getChildFile ("Up.zix").replaceWithText ("decoy"); // where a textual ".." would lead

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The target is given old content first, so the link is never dangling when the save runs.
        ASSERT_TRUE (c.written.replaceWithText ("old sound"));
        const auto link = user.getChildFile (c.linkName);
        ASSERT_TRUE (makeLink (c.linkTarget, link));

        setPlain (ParameterIds::bassDrive, 41.0f);
        const auto result = savePresetToFile (*store, link, PresetSaveMode::replaceThroughLinks);
        EXPECT_EQ (result.code, 0) << result.message;

        EXPECT_TRUE (link.isSymbolicLink()) << "the link stays";
        EXPECT_EQ (linkText (link), c.linkTarget) << "and points where it did";
        EXPECT_TRUE (isPresetWithBassDrive (c.written, 41.0)) << "the linked file has the new sound";
        setPlain (ParameterIds::bassDrive, 0.0f);
        EXPECT_TRUE (loadPresetFile (*store, link));
        EXPECT_FLOAT_EQ (plain (ParameterIds::bassDrive), 41.0f);
    }
    EXPECT_EQ (synced.getChildFile ("Up.zix").loadFileAsString(), "decoy");
    // The middle link of the chain is still a link after the overwrite.
    EXPECT_TRUE (synced.getChildFile ("Hop.zix").isSymbolicLink());
    // Neither folder is left with a dot-named file.
    EXPECT_TRUE (hiddenFilesIn (synced).isEmpty()) << hiddenFilesIn (synced).joinIntoString (", ");
    EXPECT_TRUE (hiddenFilesIn (user).isEmpty()) << hiddenFilesIn (user).joinIntoString (", ");
    synced.deleteRecursively();
}

// Where the link leads nowhere the overwrite fails and changes nothing: no local file replaces
// the link, and no file or folder is made where it points.
TEST_F (PresetStoreTest, OverwritingALinkThatLeadsNowhereChangesNothing)
{
    const auto synced = home().getChildFile ("Synced");
    ASSERT_TRUE (synced.createDirectory().wasOk());
    ASSERT_TRUE (synced.getChildFile ("PlainFile").replaceWithText ("not a folder"));
    ASSERT_TRUE (synced.getChildFile ("Folder.zix").createDirectory().wasOk());
    const auto user = root.getChildFile ("User");
    ASSERT_TRUE (user.createDirectory().wasOk());
    const auto syncedPath = synced.getFullPathName();

    // Each target fails in its own way: a missing file, a missing folder, a file where a folder
    // should be, a folder as the target, and a link naming itself.
    const std::pair<const char*, juce::String> cases[] = {
        {"Dangling.zix", syncedPath + "/Gone.zix"},
        {"FolderRemoved.zix", syncedPath + "/Removed/Gone.zix"},
        {"FolderIsAFile.zix", syncedPath + "/PlainFile/Gone.zix"},
        {"ToAFolder.zix", syncedPath + "/Folder.zix"},
        {"Loop.zix", "Loop.zix"},
    };

    for (const auto& [name, target] : cases)
    {
        SCOPED_TRACE (name);
        const auto link = user.getChildFile (name);
        ASSERT_TRUE (makeLink (target, link));

        const auto result = savePresetToFile (*store, link, PresetSaveMode::replaceThroughLinks);
        // Any nonzero code passes, since only the failure itself is required.
        EXPECT_NE (result.code, 0);
        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (linkText (link), target);
    }
    EXPECT_FALSE (synced.getChildFile ("Gone.zix").exists());
    EXPECT_FALSE (synced.getChildFile ("Removed").exists());
    EXPECT_EQ (synced.getChildFile ("PlainFile").loadFileAsString(), "not a folder");
    EXPECT_TRUE (synced.getChildFile ("Folder.zix").isDirectory());
    // User holds only the five links, so no file replaced a link and no temporary stayed.
    EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), (int)std::size (cases));
    EXPECT_TRUE (hiddenFilesIn (user).isEmpty()) << hiddenFilesIn (user).joinIntoString (", ");
    synced.deleteRecursively();
}

namespace
{
// The path reaches the stream as raw bytes without passing through juce::String.
void writeBytes (const std::string& path, const juce::String& text)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out << text.toStdString();
    ASSERT_TRUE (out.good());
}

std::string bytesOf (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    // "(missing)" is returned when the file cannot be opened, so a comparison with real content
    // fails.
    return in ? std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>())
              : "(missing)";
}

// The Input value a preset file holds; NaN when none.
double inputGainIn (const std::string& path)
{
    // The bytes are parsed as text, and the first PARAM whose id is inputGain gives the value.
    const auto xml = juce::parseXML (juce::String (bytesOf (path)));
    const auto* param = xml != nullptr ? xml->getChildByAttribute ("id", "inputGain") : nullptr;
    return param != nullptr ? param->getDoubleAttribute ("value") : std::nan ("");
}
} // namespace

// JUCE's strings read the Latin-1 name B\xe4ss as B\x04ss, the name of another file here. By its
// path's bytes the Latin-1 file is loaded and saved itself, and the other file is never touched.
TEST_F (PresetStoreTest, AFileJuceCannotNameIsLoadedAndSavedByItsBytes)
{
    // The path of User as bytes with a trailing slash, so that names can be appended to it.
    const auto user = root.getChildFile ("User").getFullPathName().toStdString() + "/";
    // other holds -9, so any load or save that reached it by mistake would show.
    const auto other =
        write ("User/B\x04ss.zix", paramsFile ("zorvathParams", R"(<PARAM id="inputGain" value="-9"/>)"));
    const auto outside = home().getChildFile ("Outside.zix");
    const auto latin1Text = paramsFile ("zorvathParams", R"(<PARAM id="inputGain" value="-15"/>)");

    // The byte-named preset is replaced under both replacing modes and refused under keepExisting.
    // A new byte-named file is created, and a byte-named link is written through to the outside
    // file. A save into the byte-named folder expects temporaryOpenFailed with nothing written.
    const struct
    {
        const char* what;
        std::string name; // below User, as bytes
        PresetSaveMode mode;
        int code;
        std::string writtenPath; // where the new preset lands; empty when nothing is written
    } cases[] = {
        {"replaced", "B\xE4ss.zix", PresetSaveMode::replaceExisting, 0, user + "B\xE4ss.zix"},
        {"replaced after asking", "B\xE4ss.zix", PresetSaveMode::replaceThroughLinks, 0,
         user + "B\xE4ss.zix"},
        {"not replaced unasked", "B\xE4ss.zix", PresetSaveMode::keepExisting, PresetSaveResult::targetExists,
         ""},
        {"new", "N\xE4u.zix", PresetSaveMode::keepExisting, 0, user + "N\xE4u.zix"},
        {"a link, replaced where it leads", "L\xE4nk.zix", PresetSaveMode::replaceThroughLinks, 0,
         outside.getFullPathName().toStdString()},
        {"in a folder JUCE cannot name", "Caf\xE9/B.zix", PresetSaveMode::replaceThroughLinks,
         PresetSaveResult::temporaryOpenFailed, ""},
    };

    for (const auto& c : cases)
    {
        // Every fixture is rebuilt before each case, since an earlier case may have overwritten or
        // removed it.
        writeBytes (user + "B\xE4ss.zix", latin1Text);
        // create_directories returns false when an earlier case already made the folder, so an
        // existing folder is also accepted.
        ASSERT_TRUE (std::filesystem::create_directories (user + "Caf\xE9") ||
                     std::filesystem::is_directory (user + "Caf\xE9"));
        writeBytes (user + "Caf\xE9/B.zix", latin1Text);
        writeBytes (outside.getFullPathName().toStdString(), latin1Text);
        std::filesystem::remove (user + "L\xE4nk.zix");
        std::filesystem::create_symlink (outside.getFullPathName().toStdString(), user + "L\xE4nk.zix");
        std::filesystem::remove (user + "N\xE4u.zix");

        setPlain ("inputGain", 0.0f);
        // Loading by bytes must give -15 from the byte-named file, not -9 from other.
        ASSERT_TRUE (loadPresetFromPath (*store, user + "B\xE4ss.zix")) << c.what;
        EXPECT_NEAR (plain ("inputGain"), -15.0f, 1.0e-3f) << c.what;

        setPlain ("inputGain", 4.0f);
        EXPECT_EQ (savePresetToPath (*store, user + c.name, c.mode).code, c.code) << c.what;
        if (!c.writtenPath.empty())
        {
            EXPECT_NEAR (inputGainIn (c.writtenPath), 4.0, 1.0e-3) << c.what;
        }
        // Every fixture except the one just written keeps its exact bytes.
        for (const auto& kept :
             {user + "B\xE4ss.zix", user + "Caf\xE9/B.zix", outside.getFullPathName().toStdString()})
        {
            if (kept != c.writtenPath)
            {
                EXPECT_EQ (bytesOf (kept), latin1Text.toStdString()) << c.what << " changed another file";
            }
        }
        EXPECT_TRUE (std::filesystem::is_symlink (user + "L\xE4nk.zix")) << c.what;
        EXPECT_NEAR (inputGainIn (other.getFullPathName().toStdString()), -9.0, 1.0e-3) << c.what;

        // After each case, no dot-named file is left anywhere under the root.
        const auto leftovers = root.findChildFiles (juce::File::findFiles, true, ".*");
        EXPECT_TRUE (leftovers.isEmpty()) << c.what << ": " << leftovers[0].getFullPathName();
    }
    outside.deleteFile();
}
