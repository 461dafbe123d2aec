/*
 * Tests the preset list helpers: scanning a folder tree into keyed entries, mapping keys back to
 * files, splitting keys and building display text, stepping through indices, building menu rows,
 * the millisecond guard and natural key comparison. The scan tests build real folders, files and
 * links through ScanFixture and compare the resulting keys as plain string vectors. The pure
 * helpers run from tables of cases, and each failure prints the case that caused it. The natural
 * comparison is checked against juce::String::compareNatural, first on chosen pairs and then on
 * random pairs from a fixed seed.
 */
#include "PresetFolderFixture.h"

#include "editor/MillisecondGuardDetail.h"
#include "editor/presets/PresetListDetail.h"
#include "editor/presets/PresetMenuDetail.h"

#include <gtest/gtest.h>

namespace
{
// Reduces a list to its keys in order, so one EXPECT_EQ checks both which entries appear and how
// they are sorted, and prints readable keys on failure.
std::vector<juce::String> keysOf (const std::vector<PresetEntry>& list)
{
    std::vector<juce::String> keys;
    for (const auto& entry : list)
        keys.push_back (entry.key);
    return keys;
}

// Builds entries straight from keys, so the menu and stepping tests need no files: each key fills
// the first two fields, isFactoryPresetKey sets the flag and the last field stays default.
std::vector<PresetEntry> entries (std::initializer_list<const char*> keys)
{
    std::vector<PresetEntry> list;
    for (auto* key : keys)
        list.push_back ({key, key, PresetList::isFactoryPresetKey (key), {}});
    return list;
}

// Puts a Presets root and a sibling Outside folder in one temporary location; links from the root
// to Outside lead out of the root but stay inside the tree that TearDown deletes.
struct ScanFixture : ::testing::Test
{
    juce::TemporaryFile folder;
    PresetFolderBuilder presets{folder.getFile().getChildFile ("Presets")};
    juce::File outside = folder.getFile().getChildFile ("Outside");

    void TearDown() override { folder.getFile().deleteRecursively(); }
};
} // namespace

TEST_F (ScanFixture, ListsPresetFilesInAnyLetterCaseAndNothingElse)
{
    presets.writePreset ("Factory/Default.zix");
    presets.writePreset ("Factory/Preset 10.zix");
    presets.writePreset ("Factory/Preset 2.zix");
    presets.addAwkwardFiles (outside);

    // The order is natural, not plain text order: "Preset 2" comes before "Preset 10", and
    // "User/bass" before "User/Bass2". A ".zix" ending is cut from the key, but a ".ZIX" ending
    // stays in it.
    const auto keys = keysOf (PresetList::scanPresetFolder (presets.root));
    // The links to a folder and a file outside the root are the user's own: listed like the rest.
    const std::vector<juce::String> expected{"Factory/Default",
                                             "Factory/Preset 2",
                                             "Factory/Preset 10",
                                             "Live/Sub/Bass",
                                             "Loose",
                                             "User/bass",
                                             "User/Bass2",
                                             "User/Broken",
                                             "User/Loud.ZIX",
                                             "User/Outside/Elsewhere",
                                             "User/OutsideFile",
                                             "User/Warm"};
    EXPECT_EQ (keys, expected);
}

// A User folder linked to a synced folder is listed like a plain one, under the keys and paths
// of the root; a link in it back to the Factory folder lists no factory preset a second time.
TEST_F (ScanFixture, ALinkedUserFolderIsListedUnderTheRootsPaths)
{
    // Besides Warm and Deep/Sub, the synced folder holds a dot-prefixed temporary file, a link
    // back to Factory and a link to itself. None of these three adds a key.
    presets.writePreset ("Factory/Default.zix");
    const auto synced = folder.getFile().getChildFile ("Synced");
    PresetFolderBuilder syncedFolder{synced};
    syncedFolder.writePreset ("Warm.zix");
    syncedFolder.writePreset ("Deep/Sub.zix");
    syncedFolder.writePreset (".Warm_temp1234.zix");
    syncedFolder.link ("Shipped", presets.root.getChildFile ("Factory"));
    syncedFolder.link ("Again", synced);
    presets.link ("User", synced);

    const auto list = PresetList::scanPresetFolder (presets.root);
    EXPECT_EQ (keysOf (list), (std::vector<juce::String>{"Factory/Default", "User/Deep/Sub", "User/Warm"}));
    // listedPath gives the path under the root's own User folder, not under the synced folder the
    // link points to.
    EXPECT_EQ (PresetList::listedPath (list, "User/Warm"),
               presets.root.getChildFile ("User/Warm.zix").getFullPathName().toStdString());
}

TEST_F (ScanFixture, MissingRootGivesAnEmptyList)
{
    EXPECT_TRUE (PresetList::scanPresetFolder (presets.root).empty());
    // The parent folder must exist before replaceWithText can write a plain file where the root
    // folder belongs.
    EXPECT_TRUE (presets.root.getParentDirectory().createDirectory().wasOk());
    EXPECT_TRUE (presets.root.replaceWithText ("a file where the folder should be"));
    EXPECT_TRUE (PresetList::scanPresetFolder (presets.root).empty());
}

TEST_F (ScanFixture, TwoThousandUserPresetsAreAllListedInNaturalOrder)
{
    presets.addUserPresets (2000);
    const auto list = PresetList::scanPresetFolder (presets.root);
    ASSERT_EQ (list.size(), 2000u);
    // In text order "Preset 10" would follow "Preset 1"; in natural order each number keeps its
    // own index, so Preset 2 is at index 2.
    EXPECT_EQ (list[2].key, "User/Many/Preset 2");
    EXPECT_EQ (list[10].key, "User/Many/Preset 10");
    EXPECT_EQ (list.back().key, "User/Many/Preset 1999");
}

// File names differ only in case here: each key has its own file, and a key that the list does
// not show exactly names no file at all.
TEST_F (ScanFixture, EachEntryKeepsTheFileItWasMadeFrom)
{
    const auto upper = presets.writePreset ("User/Loud.ZIX");
    const auto warm = presets.writePreset ("User/Warm.zix");
    const auto lowerWarm = presets.writePreset ("User/warm.zix");
    const auto live = presets.writePreset ("Live/Sub/Bass.zix");
    const auto loose = presets.writePreset ("Loose.zix");
    const auto list = PresetList::scanPresetFolder (presets.root);

    // listedPath matches keys exactly. Case variants, a key without the ".ZIX" its file has, a
    // path that climbs out of the root, an unknown key and the empty key all give the same result
    // as a default juce::File.
    const struct
    {
        const char* key;
        juce::File expected;
    } cases[] = {
        {"User/Loud.ZIX", upper},
        {"User/Warm", warm},
        {"User/warm", lowerWarm},
        {"Live/Sub/Bass", live},
        {"Loose", loose},
        {"user/loud.zix", {}},
        {"USER/WARM", {}},
        {"User/Loud", {}},
        {"live/sub/bass", {}},
        {"User/Nothing", {}},
        {"../Presets/User/Warm", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetList::listedPath (list, c.key), c.expected.getFullPathName().toStdString()) << c.key;
}

TEST (PresetKeys, FactoryKeysDefaultKeyAndSplitting)
{
    // isFactoryPresetKey is false for User keys in any case, even with spaces around them, and for
    // the slash-free "Loose". It is true for every other key here, including keys that
    // splitPresetKey rejects.
    const struct
    {
        const char* key;
        bool factory;
        bool splits;
        const char* folder;
        const char* name;
        const char* display;
    } cases[] = {
        {"Factory/Default", true, true, "Factory", "Default", " Default "},
        {"User/Warm", false, true, "User", "Warm", " Warm "},
        {" user/Warm ", false, true, " user", "Warm ", " Warm  "},
        {"Live/Sub/Bass", true, true, "Live", "Bass", " Bass "},
        {"Loose", false, false, "", "", " Loose "},
        {"User/Warm.ZIX", false, true, "User", "Warm.ZIX", " Warm.ZIX "},
        {"/Lead", true, false, "", "", " /Lead "},
        {"Trail/", true, false, "", "", " Trail/ "},
        {"Live\\Bass", true, false, "", "", " Live\\Bass "},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (PresetList::isFactoryPresetKey (c.key), c.factory) << c.key;
        juce::String folder, name;
        // splitPresetKey takes the first segment as the folder and the last as the name, so
        // "Live/Sub/Bass" gives Live and Bass, and it trims nothing. With a leading or trailing
        // slash, only a backslash or no slash at all, it returns false and leaves both outputs
        // empty.
        EXPECT_EQ (PresetList::splitPresetKey (c.key, folder, name), c.splits) << c.key;
        EXPECT_EQ (folder, c.folder) << c.key;
        EXPECT_EQ (name, c.name) << c.key;
        // The display text is the name, or the whole key when it does not split, with one space on
        // each side: " user/Warm " gives " Warm  ".
        EXPECT_EQ (PresetList::presetDisplayText (c.key, false), c.display) << c.key;
    }
    EXPECT_EQ (PresetList::presetDisplayText ("User/Warm", true), " Warm * ");

    // The default comes back as the list spells it, "factory/default" or "DEFAULT". With neither
    // in the list, the first entry is used, and an empty list gives "Default".
    EXPECT_EQ (PresetList::getDefaultPresetKey (entries ({"A", "factory/default", "Default"})),
               "factory/default");
    EXPECT_EQ (PresetList::getDefaultPresetKey (entries ({"A", "User/B", "DEFAULT"})), "DEFAULT");
    EXPECT_EQ (PresetList::getDefaultPresetKey (entries ({"User/B", "User/C"})), "User/B");
    EXPECT_EQ (PresetList::getDefaultPresetKey ({}), "Default");
}

TEST (PresetKeys, SteppingWrapsAndFindsExactKeysFirst)
{
    const auto list = entries ({"User/Warm", "User/warm", "User/Zed"});
    // An exact match comes first, so "User/warm" is 1. "USER/WARM" has no exact match and takes
    // the first case-insensitive one, 0.
    EXPECT_EQ (PresetList::findPresetIndex (list, "User/warm"), 1);
    EXPECT_EQ (PresetList::findPresetIndex (list, "USER/WARM"), 0);
    EXPECT_EQ (PresetList::findPresetIndex (list, "User/None"), -1);

    const struct
    {
        // Stepping wraps at both ends: 2 of 3 forward gives 0, and 0 backward gives 2. A single
        // entry stays at 0. From -1, an unfound key, forward gives 1 and backward gives the last
        // index.
        int index, count, direction, expected;
    } cases[] = {
        {2, 3, +1, 0},  {0, 3, -1, 2},  {0, 1, +1, 0},  {0, 1, -1, 0},
        {-1, 3, +1, 1}, {-1, 3, -1, 2}, {-1, 1, +1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetList::stepIndex (c.index, c.count, c.direction), c.expected)
            << c.index << " of " << c.count << " by " << c.direction;
}

// JUCE's millisecond counter wraps after 49.7 days and passes 2^31 after 24.8 days.
TEST (MillisecondGuard, HoldsAcrossTheCounterWrapAndNeverBlocksWhenUnset)
{
    // 0x7FFFFF00 and 0x80000010 lie on either side of 2^31. The last two are close enough to the
    // wrap that now + 220 passes zero: 0xFFFFFFF0 + 220 wraps to 204.
    const juce::uint32 nows[] = {1000u, 0x7FFFFF00u, 0x80000010u, 0xFFFFFF00u, 0xFFFFFFF0u};
    for (const auto now : nows)
    {
        std::atomic<juce::uint32> guard{0};
        EXPECT_FALSE (MillisecondGuard::isPending (now, guard.load())) << now;

        MillisecondGuard::raise (guard, now, 220);
        EXPECT_TRUE (MillisecondGuard::isPending (now, guard.load())) << now;
        EXPECT_TRUE (MillisecondGuard::isPending (now + 219, guard.load())) << now;
        EXPECT_FALSE (MillisecondGuard::isPending (now + 220, guard.load())) << now;
        // An instant 0x90000000 after now, more than half the counter's range, still reads as not
        // pending.
        EXPECT_FALSE (MillisecondGuard::isPending (now + 0x90000000u, guard.load())) << now;

        // A shorter guard never cuts a longer one short; a later one extends it.
        MillisecondGuard::raise (guard, now + 10, 80);
        // This call asks for now + 90, which is earlier than now + 220, so the deadline stays
        // where it was.
        EXPECT_EQ (guard.load(), now + 220) << now;
        MillisecondGuard::raise (guard, now + 200, 80);
        // now + 200 + 80 is now + 280, later than now + 220, so the deadline moves out.
        EXPECT_EQ (guard.load(), now + 280) << now;
    }
}

namespace
{
struct RowsCase
{
    const char* name;
    std::vector<PresetEntry> list;
    juce::String current;
    std::vector<juce::String> rows; // header labels in capitals, presets by label, then the tail
};

// Turns each row into a string: headers in brackets, presets by label with " *" on the current
// one, separators as "---", saveAction as "save", and any other row type as "delete".
std::vector<juce::String> describe (const std::vector<PresetMenuRow>& rows)
{
    std::vector<juce::String> out;
    for (const auto& row : rows)
    {
        switch (row.type)
        {
            case PresetMenuRow::folderHeader:
                out.push_back ("[" + row.label + "]");
                break;
            case PresetMenuRow::preset:
                out.push_back (row.label + (row.isCurrent ? " *" : ""));
                break;
            case PresetMenuRow::separator:
                out.push_back ("---");
                break;
            case PresetMenuRow::saveAction:
                out.push_back ("save");
                break;
            default:
                out.push_back ("delete");
                break;
        }
    }
    return out;
}
} // namespace

TEST (PresetMenuRows, GroupsFoldersFactoryFirstAndRootFilesLast)
{
    // Factory comes first, then the other folders in natural order, then root files under a second
    // USER header. Within Factory, Default leads and the rest sort naturally. Only an exact key
    // gets the marker: "user/warm" does not mark "User/warm".
    const RowsCase cases[] = {
        {"factory and user",
         entries ({"Factory/Default", "Factory/Bass 10", "Factory/Bass 2", "User/Warm"}),
         "User/Warm",
         {"[FACTORY]", "Default", "Bass 2", "Bass 10", "[USER]", "Warm *", "---", "save", "delete"}},
        {"factory first, hand-made folders in natural order, root files under a second USER",
         entries ({"Aardvark/One", "Factory/Zeta", "Live/Kick", "User/warm", "Loose", "zeta", "alpha"}),
         "user/warm",
         {"[FACTORY]", "Zeta", "[AARDVARK]", "One", "[LIVE]", "Kick", "[USER]", "warm", "[USER]", "alpha",
          "Loose", "---", "save", "delete"}},
        {"nothing at all", {}, "Default", {"[USER]", "Default *", "---", "save", "delete"}},
    };
    for (const auto& c : cases)
    {
        const auto rows = PresetMenu::buildPresetMenuRows (c.list, c.current);
        EXPECT_EQ (describe (rows), c.rows) << c.name;
    }
}

TEST (PresetMenuRows, FactoryIsFirstWhateverItsCase)
{
    const auto rows =
        PresetMenu::buildPresetMenuRows (entries ({"Alpha/A", "factory/Default", "factory/B"}), {});
    EXPECT_EQ (describe (rows), (std::vector<juce::String>{"[FACTORY]", "Default", "B", "[ALPHA]", "A", "---",
                                                           "save", "delete"}));
}

TEST (PresetMenuRows, CountsOnlyRowsOfExpandedFolders)
{
    const auto rows =
        PresetMenu::buildPresetMenuRows (entries ({"Factory/Default", "Factory/A", "User/B", "Loose"}), {});
    // With no collapse state, 10 rows count: three headers, four presets, and the separator, save
    // and delete rows. Collapsing Factory hides its two presets but keeps its header, which leaves
    // 8.
    EXPECT_EQ (PresetMenu::countVisibleRows (rows, {}), 10);
    EXPECT_EQ (PresetMenu::countVisibleRows (rows, {{"Factory", false}}), 8);
    // The root files share the "User" key with the User folder: collapsing one collapses both.
    EXPECT_EQ (PresetMenu::countVisibleRows (rows, {{"User", false}}), 8);
}

TEST (PresetKeys, QuickNaturalComparisonAgreesWithJuce)
{
    // Only the sign is compared, because the two comparisons need not return the same size of
    // result.
    const auto sign = [] (int v) { return (v > 0) - (v < 0); };
    const std::pair<const char*, const char*> pairs[] = {
        {"User/Preset 1", "User/Preset 10"},
        {"User/Preset 2", "User/Preset 10"},
        {"ab c", "abc"},
        {"User/a  b", "User/a b"},
        {"x01", "x1"},
        {"x010", "x01"},
        {"Bass", "bass"},
        {"bass", "Bass2"},
        {"User/Ä1", "User/ä2"},
        {"User/Warm", "User/Warm"},
        {"", "a"},
        {"User/x-1", "User/x 1"},
    };
    for (const auto& [a, b] : pairs)
        EXPECT_EQ (sign (PresetList::compareKeysNaturally (a, b)), sign (juce::String (a).compareNatural (b)))
            << a << " | " << b;

    // Keys that share long beginnings, from an alphabet of the characters the comparison treats
    // apart: digits, white space, letters in both cases, punctuation and a non-ASCII letter.
    const juce::String alphabet = juce::CharPointer_UTF8 ("aAbB019  /-._\xc3\xa9\xc3\x89");
    // The fixed seed makes the 20000 pairs the same on every run, so any failure can be
    // reproduced.
    juce::Random random (42);
    const auto randomText = [&] (int length)
    {
        juce::String text;
        for (int i = 0; i < length; ++i)
            text += juce::String::charToString (alphabet[random.nextInt (alphabet.length())]);
        return text;
    };
    for (int i = 0; i < 20000; ++i)
    {
        // A shared prefix of up to five characters, plus suffixes of up to four, moves the
        // difference deep into the strings. ASSERT_EQ stops at the first disagreement instead of
        // reporting thousands.
        const auto common = randomText (random.nextInt (6));
        const auto a = common + randomText (random.nextInt (5));
        const auto b = common + randomText (random.nextInt (5));
        ASSERT_EQ (sign (PresetList::compareKeysNaturally (a, b)), sign (a.compareNatural (b)))
            << a << " | " << b;
    }
}
