#include "PresetFolderFixture.h"
#include "PresetSaveTestSupport.h"

#include "editor/presets/PresetKeyDetail.h"
#include "editor/presets/PresetListDetail.h"
#include "editor/presets/PresetMenuDetail.h"
#include "ui/dialogs/PresetCalloutContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

// File names are bytes; JUCE reads some different ones as one text. Every listed file must still
// have a key of its own, and that key must reach that file and no other.
namespace
{
juce::String text (const char* utf8)
{
    return juce::String::fromUTF8 (utf8);
}

const char* const emojiPad = "\xF0\x9F\x98\x80 Pad";        // U+1F600 in UTF-8
const char* const cesuPad = "\xED\xA0\xBD\xED\xB8\x80 Pad"; // the same as two encoded surrogates
const juce::String replacement = juce::String::charToString (0xFFFD);

// A file as the scan would see it below a root: its path's bytes and the key JUCE's reading gives.
PresetKeys::ScannedFile scanned (const std::string& relativePath)
{
    const juce::File root ("/presets");
    const auto file = juce::File (juce::String (root.getFullPathName().toStdString() + "/" + relativePath));
    return {relativePath, PresetList::presetKeyForFile (root, file)};
}

std::map<std::string, juce::String> keysByPath (const std::vector<PresetKeys::ScannedFile>& files)
{
    const auto keys = PresetKeys::uniqueKeys (files);
    std::map<std::string, juce::String> byPath;
    for (size_t i = 0; i < files.size(); ++i)
        byPath[files[i].relativePath] = keys[i];
    return byPath;
}
} // namespace

TEST (PresetKeys, EscapesEveryByteOutsideWellFormedUtf8)
{
    const struct
    {
        const char* what;
        std::string bytes;
        const char* escaped; // UTF-8
        bool wellFormed;
    } cases[] = {
        {"plain", "User/Warm.zix", "User/Warm.zix", true},
        {"a percent sign stays", "User/100%.zix", "User/100%.zix", true},
        {"an emoji", emojiPad, emojiPad, true},
        {"U+FFFD itself", "\xEF\xBF\xBD", "\xEF\xBF\xBD", true},
        {"U+D7FF, just below the surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF", true},
        {"U+10FFFF, the last character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", true},
        {"CESU-8", cesuPad, "%ED%A0%BD%ED%B8%80 Pad", false},
        {"a lone surrogate", "\xED\xA0\x80.zix", "%ED%A0%80.zix", false},
        {"Latin-1", "User/B\xE4ss", "User/B%E4ss", false},
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         "a%C0%AFb", false},
        {"overlong three bytes", "\xE0\x80\xAF", "%E0%80%AF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", "%F0%80%80%AF", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "%F4%90%80%80", false},
        {"a lead byte that is never one", "\xFF\xFE", "%FF%FE", false},
        {"a stray continuation byte", "x\x80y", "x%80y", false},
        {"a sequence cut short at the end", "Pad\xE2\x82", "Pad%E2%82", false},
        {"a sequence cut short by a plain byte",
         "\xE2\x82"
         "a",
         "%E2%82a", false},
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (PresetKeys::escapeMalformedBytes (c.bytes), text (c.escaped)) << c.what;
        EXPECT_EQ (PresetKeys::isWellFormedUtf8 (c.bytes), c.wellFormed) << c.what;
    }
}

// Each folder is a set of files; the keys must be the same in whatever order it lists them.
TEST (PresetKeys, FilesSharingAKeyEachGetOneOfTheirOwnWhateverTheOrder)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, juce::String>> files; // relative path, expected key
    } folders[] = {
        {"ordinary names keep their keys",
         {{"User/Warm.zix", "User/Warm"},
          {"User/warm.zix", "User/warm"},
          {"Factory/Default.zix", "Factory/Default"},
          {"User/Loud.ZIX", "User/Loud.ZIX"},
          {"Loose.zix", "Loose"}}},
        {"a lone CESU-8 name keeps the emoji key",
         {{std::string ("User/") + cesuPad + ".zix", text ("User/") + text (emojiPad)}}},
        {"a lone surrogate keeps its key", {{"User/\xED\xA0\x80.zix", "User/" + replacement}}},
        {"a lone Latin-1 name, which JUCE cannot read back, is spelled out",
         {{"User/B\xE4ss.zix", "User/B%E4ss"}}},
        {"UTF-8 and its CESU-8 spelling",
         {{std::string ("User/") + emojiPad + ".zix", text ("User/") + text (emojiPad)},
          {std::string ("User/") + cesuPad + ".zix", "User/%ED%A0%BD%ED%B8%80 Pad"}}},
        {"two lone surrogates",
         {{"User/\xED\xA0\x80.zix", "User/%ED%A0%80"}, {"User/\xED\xA0\x81.zix", "User/%ED%A0%81"}}},
        {"two lone surrogates beside a name that is U+FFFD",
         {{"User/\xED\xA0\x80.zix", "User/%ED%A0%80"},
          {"User/\xED\xA0\x81.zix", "User/%ED%A0%81"},
          {"User/\xEF\xBF\xBD.zix", "User/" + replacement}}},
        {"two Latin-1 names JUCE reads alike",
         {{"User/B\xE4ss.zix", "User/B%E4ss"}, {"User/B\xC4ss.zix", "User/B%C4ss"}}},
        {"Latin-1 beside the name JUCE reads it as",
         {{"User/B\xE4ss.zix", "User/B%E4ss"}, {"User/B\x04ss.zix", "User/B\x04ss"}}},
        {"a file literally named like the spelled-out key keeps it",
         {{"User/B%E4ss.zix", "User/B%E4ss"}, {"User/B\xE4ss.zix", "User/B%E4ss.zix"}}},
        {"two UTF-8 names with one key: the shorter keeps it",
         {{"User/A.zix", "User/A"}, {"User/A.zix.ZIX", "User/A.zix.ZIX"}}},
        {"a backslash in a name reads as a folder",
         {{"User/a/b.zix", "User/a/b"}, {"User/a\\b.zix", "User/a\\b"}}},
        {"every spelling taken: a number",
         {{"User/A.zix", "User/A"},
          {"User/A.zix.ZIX", "User/A.zix.ZIX (2)"},
          {"User/A.zix.ZIX.zix", "User/A.zix.ZIX"}}},
    };

    for (const auto& folder : folders)
    {
        std::vector<PresetKeys::ScannedFile> files;
        for (const auto& [path, key] : folder.files)
            files.push_back (scanned (path));

        const auto keys = keysByPath (files);
        for (const auto& [path, key] : folder.files)
            EXPECT_EQ (keys.at (path), key) << folder.what << ": " << PresetKeys::escapeMalformedBytes (path);

        // Every order in which a folder could list them.
        auto byPath = [] (const PresetKeys::ScannedFile& a, const PresetKeys::ScannedFile& b)
        { return a.relativePath < b.relativePath; };
        std::sort (files.begin(), files.end(), byPath);
        do
        {
            EXPECT_EQ (keysByPath (files), keys) << folder.what;
        } while (std::next_permutation (files.begin(), files.end(), byPath));
    }
}

namespace
{
void writeBytes (const std::string& path, const std::string& content)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE (out.good()) << PresetKeys::escapeMalformedBytes (path);
}

// The whole file, or "(missing)".
std::string bytesOf (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (!in)
        return "(missing)";
    return {std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>()};
}

// The Input value (dB) a preset file holds; NaN when it holds none.
double inputGainIn (const std::string& path)
{
    const auto content = bytesOf (path);
    const auto xml = juce::parseXML (juce::String::fromUTF8 (content.data(), (int)content.size()));
    const auto* param = xml != nullptr ? xml->getChildByAttribute ("id", "inputGain") : nullptr;
    return param != nullptr ? param->getDoubleAttribute ("value") : std::nan ("");
}

struct ScanFolder : ::testing::Test
{
    juce::TemporaryFile folder;
    juce::File root = folder.getFile().getChildFile ("Presets");

    void TearDown() override { folder.getFile().deleteRecursively(); }
};
} // namespace

// The scan lists every file of every pair, each under its own key and by its own bytes, and in
// an order fixed by the keys alone: Warm and warm compare equal in the natural order.
TEST_F (ScanFolder, EveryFileIsListedByItsBytesUnderItsOwnKeyInAFixedOrder)
{
    const std::vector<std::string> names{emojiPad,  cesuPad,   "\xED\xA0\x80", "\xED\xA0\x81",
                                         "B\xE4ss", "B\xC4ss", "warm",         "Warm"};
    ASSERT_TRUE (root.getChildFile ("User").createDirectory().wasOk());
    const auto user = root.getChildFile ("User").getFullPathName().toStdString() + "/";
    for (const auto& name : names)
        writeBytes (user + name + ".zix", PresetFolderBuilder::presetText ("-3").toStdString());

    const auto list = PresetList::scanPresetFolder (root);
    ASSERT_EQ (list.size(), names.size());
    std::vector<juce::String> keys;
    for (const auto& entry : list)
    {
        keys.push_back (entry.key);
        EXPECT_EQ (entry.name, entry.key);
        EXPECT_FALSE (entry.isFactory) << entry.key;
        EXPECT_EQ (bytesOf (entry.path), PresetFolderBuilder::presetText ("-3").toStdString()) << entry.key;
    }
    std::vector<juce::String> expected{
        "User/%ED%A0%80", "User/%ED%A0%81", "User/%ED%A0%BD%ED%B8%80 Pad",   "User/B%C4ss", "User/B%E4ss",
        "User/Warm",      "User/warm",      text ("User/") + text (emojiPad)};
    auto sortedKeys = keys;
    std::sort (sortedKeys.begin(), sortedKeys.end());
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (sortedKeys, expected);
    const auto warm = std::find (keys.begin(), keys.end(), "User/Warm");
    ASSERT_NE (warm, keys.end());
    ASSERT_NE (warm + 1, keys.end());
    EXPECT_EQ (*(warm + 1), "User/warm") << "keys equal but for letter case go in their exact order";
    EXPECT_EQ (PresetList::listedPath (list, "User/B%E4ss"), user + "B\xE4ss.zix");
    EXPECT_EQ (PresetList::listedPath (list, "User/B%C4ss"), user + "B\xC4ss.zix");
    EXPECT_EQ (PresetList::listedPath (list, "User/%ED%A0%BD%ED%B8%80 Pad"), user + cesuPad + ".zix");
    EXPECT_EQ (PresetList::listedPath (list, text ("User/") + text (emojiPad)), user + emojiPad + ".zix");

    const auto again = PresetList::scanPresetFolder (root);
    ASSERT_EQ (again.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ (again[i].key, list[i].key);
        EXPECT_EQ (again[i].path, list[i].path);
    }
}

namespace
{
// Two files in User that one key used to reach, with the keys the list now gives them.
struct NamePair
{
    const char* what;
    std::string first, second; // file names without ".zix", as bytes
    const char* firstKey;      // UTF-8
    const char* secondKey;

    friend std::ostream& operator<< (std::ostream& out, const NamePair& pair) { return out << pair.what; }
};

// Loading trims the blanks off a key it is given, and a new name may not end in one; a hand-made
// file's may.
const NamePair blankPairs[] = {
    {"TrailingBlank", "Pad", "Pad ", "User/Pad", "User/Pad "},
};

// The key is the name up to its last ".zix": Warm.zix.zix is listed as User/Warm.zix.
const NamePair extensionPairs[] = {
    {"ExtensionInTheName", "Warm", "Warm.zix", "User/Warm", "User/Warm.zix"},
};

const NamePair namePairs[] = {
    {"Utf8AndCesu8", emojiPad, cesuPad, "User/\xF0\x9F\x98\x80 Pad", "User/%ED%A0%BD%ED%B8%80 Pad"},
    {"TwoLoneSurrogates", "\xED\xA0\x80", "\xED\xA0\x81", "User/%ED%A0%80", "User/%ED%A0%81"},
    {"TwoLatin1Names", "B\xE4ss", "B\xC4ss", "User/B%E4ss", "User/B%C4ss"},
};

// The real editor over a User folder that holds just the pair: the first file at Input -20 dB,
// the second at -8 dB.
struct PresetPair : PresetFlowFixture, ::testing::WithParamInterface<NamePair>
{
    struct Member
    {
        juce::String key;
        std::string path;
        std::string content;
        double inputGainDb;
    };
    Member members[2];

    void SetUp() override
    {
        PresetFlowFixture::SetUp();
        const auto& pair = GetParam();
        const auto folder = userFolder.getFullPathName().toStdString() + "/";
        members[0] = {text (pair.firstKey), folder + pair.first + ".zix",
                      PresetFolderBuilder::presetText ("-20").toStdString(), -20.0};
        members[1] = {text (pair.secondKey), folder + pair.second + ".zix",
                      PresetFolderBuilder::presetText ("-8").toStdString(), -8.0};
        writeBoth();
    }

    void writeBoth()
    {
        for (const auto& member : members)
            writeBytes (member.path, member.content);
        editor->rescanPresetList();
    }

    static juce::String leafOf (const juce::String& key)
    {
        return key.fromLastOccurrenceOf ("/", false, false);
    }

    double inputGainDb() const
    {
        auto& p = parameter ("inputGain");
        return p.convertFrom0to1 (p.getValue());
    }

    juce::String activeKey() const { return editor->slotPresetKey[(size_t)editor->activeSlot()]; }

    int listIndex (const juce::String& key) const
    {
        for (size_t i = 0; i < editor->presetList.size(); ++i)
            if (editor->presetList[i].key == key)
                return (int)i;
        return -1;
    }

    // The preset row of the call-out that shows this name.
    static int rowShowing (const ZixDialog::PresetCalloutContent& content, const juce::String& name)
    {
        for (size_t i = 0; i < content.visibleRows.size(); ++i)
            if (content.visibleRows[i].type == PresetMenuRow::preset && content.visibleRows[i].label == name)
                return (int)i;
        return -1;
    }

    ZixDialog::PresetCalloutContent* calloutContent() const
    {
        auto* box = editor->presetCallout.getComponent();
        return box != nullptr && box->getNumChildComponents() > 0
                   ? dynamic_cast<ZixDialog::PresetCalloutContent*> (box->getChildComponent (0))
                   : nullptr;
    }

    // A click on a row, as the list box reports one.
    static void clickRow (ZixDialog::PresetCalloutContent& content, int row)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &content.listBox, &content.listBox, now, {}, now, 1,
                                      false);
        content.listBoxItemClicked (row, click);
    }
};
} // namespace

TEST_P (PresetPair, EachRowOfTheListLoadsItsOwnFile)
{
    for (const auto& member : members)
    {
        EXPECT_EQ (PresetList::listedPath (editor->presetList, member.key), member.path) << member.key;

        setParameter ("inputGain", 0.5f);
        editor->showPresetCalloutMenu();
        auto* content = calloutContent();
        ASSERT_NE (content, nullptr);
        const auto row = rowShowing (*content, leafOf (member.key));
        ASSERT_GE (row, 0) << member.key;

        clickRow (*content, row);
        EXPECT_EQ (activeKey(), member.key);
        EXPECT_NEAR (inputGainDb(), member.inputGainDb, 1.0e-3) << member.key;
        // The display trims every key, as it always has.
        EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " " + leafOf (member.key).trim() + " ");
        EXPECT_TRUE (pumpUntil ([this] { return editor->presetCallout == nullptr; }));
    }
}

// From the preset before the pair, ">" loads each file of the pair in turn and then goes on past
// them; "<" comes back the same way.
TEST_P (PresetPair, NextAndPreviousWalkPastBoth)
{
    const auto& list = editor->presetList;
    const auto n = (int)list.size();
    const auto low = std::min (listIndex (members[0].key), listIndex (members[1].key));
    ASSERT_GE (low, 1);
    ASSERT_EQ (std::abs (listIndex (members[0].key) - listIndex (members[1].key)), 1);
    const auto gainOf = [this] (const juce::String& key)
    {
        for (const auto& member : members)
            if (member.key == key)
                return member.inputGainDb;
        return std::nan ("");
    };

    setActiveKey (list[(size_t)low - 1].key);
    const std::pair<int, int> steps[] = {{+1, low},     {+1, low + 1}, {+1, low + 2},
                                         {-1, low + 1}, {-1, low},     {-1, low - 1}};
    for (const auto& [direction, index] : steps)
    {
        const auto expected = list[(size_t)((index + n) % n)].key;
        editor->stepPreset (direction);
        ASSERT_EQ (activeKey(), expected) << (direction > 0 ? "next" : "previous");
        if (const auto gain = gainOf (expected); !std::isnan (gain))
        {
            EXPECT_NEAR (inputGainDb(), gain, 1.0e-3) << expected;
        }
    }
}

// Loaded, changed and saved under the name proposed for it, each file takes the new sound and
// the other keeps its own to the byte.
TEST_P (PresetPair, OverwriteWritesTheFileItsKeyNamesAndNoOther)
{
    for (int chosen = 0; chosen < 2; ++chosen)
    {
        const auto& member = members[chosen];
        const auto& other = members[1 - chosen];
        writeBoth();
        editor->loadPresetByName (member.key);
        ASSERT_NEAR (inputGainDb(), member.inputGainDb, 1.0e-3) << member.key;
        setParameter ("inputGain", parameter ("inputGain").convertTo0to1 (6.0f));

        editor->doSavePreset();
        ASSERT_NE (nameDialog(), nullptr) << member.key;
        EXPECT_EQ (nameDialog()->inputEditor.getText(), leafOf (member.key));
        click (nameDialog()->confirmButton);
        EXPECT_EQ (shownConfirm().title, "Overwrite Preset") << member.key;
        answerConfirm (true);
        settle();
        EXPECT_TRUE (openDialogs().empty()) << shownConfirm();

        EXPECT_NEAR (inputGainIn (member.path), 6.0, 1.0e-3) << member.key;
        EXPECT_EQ (bytesOf (other.path), other.content) << member.key;
        EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2)
            << member.key;
        EXPECT_EQ (activeKey(), member.key);
        EXPECT_FALSE (editor->slotDirty[(size_t)editor->activeSlot()].load()) << member.key;
    }
}

TEST_P (PresetPair, DeleteRemovesOnlyTheFileItsKeyNames)
{
    for (int chosen = 0; chosen < 2; ++chosen)
    {
        const auto& member = members[chosen];
        const auto& other = members[1 - chosen];
        writeBoth();
        editor->loadPresetByName (member.key);
        ASSERT_EQ (activeKey(), member.key);

        editor->confirmAndDeleteCurrent();
        EXPECT_EQ (shownConfirm().message,
                   "Are you sure you want to permanently delete\n\"" + leafOf (member.key) + "\"?");
        answerConfirm (true);
        settle();
        EXPECT_TRUE (openDialogs().empty()) << shownConfirm();

        EXPECT_FALSE (std::filesystem::exists (member.path)) << member.key;
        EXPECT_EQ (bytesOf (other.path), other.content) << member.key;
        EXPECT_TRUE (PresetList::keyOfListedPath (editor->presetList, member.path).isEmpty()) << member.key;
        // Alone now, the other file may take back the key both names read as.
        EXPECT_TRUE (PresetList::keyOfListedPath (editor->presetList, other.path).isNotEmpty()) << member.key;
        EXPECT_EQ (activeKey(), "Factory/Default");
    }
}

// A project saved with the first file in slot A and the second in slot B reopens, in a new
// processor and a new window, with each slot naming its own file again.
TEST_P (PresetPair, AHostStateNamingEitherFileReopensWithThatFile)
{
    editor->loadPresetByName (members[0].key);
    processor->switchToStateB();
    editor->loadPresetByName (members[1].key);
    ASSERT_EQ (editor->slotPresetKey[1], members[1].key);
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    ZorvathAudioProcessor reopened;
    reopened.setStateInformation (saved.getData(), (int)saved.getSize());
    ZorvathAudioProcessorEditor window (reopened);
    for (int slot = 0; slot < 2; ++slot)
    {
        const auto& member = members[slot];
        EXPECT_EQ (reopened.slots[(size_t)slot].presetKey, member.key);
        ASSERT_EQ (window.slotPresetKey[(size_t)slot], member.key);
        EXPECT_EQ (PresetList::listedPath (window.presetList, member.key), member.path);

        slot == 0 ? reopened.switchToStateA() : reopened.switchToStateB();
        window.updatePresetDisplay();
        EXPECT_EQ (window.presetDisplayButton.getButtonText(), " " + leafOf (member.key).trim() + " ");
        int current = 0;
        for (const auto& row : PresetMenu::buildPresetMenuRows (window.presetList, member.key))
            current += row.isCurrent ? 1 : 0;
        EXPECT_EQ (current, 1) << member.key;

        // Loading the slot's preset again brings back that file's sound.
        auto* gain = reopened.valueTreeState.getParameter ("inputGain");
        gain->setValueNotifyingHost (0.5f);
        window.loadPresetByName (window.slotPresetKey[(size_t)slot]);
        EXPECT_NEAR (gain->convertFrom0to1 (gain->getValue()), member.inputGainDb, 1.0e-3) << member.key;
    }
    pump (20);
}

namespace
{
// Pairs whose second key, trimmed or cut at ".zix", names the first file.
struct VanishedPreset : PresetPair
{
    void selectSlot (int slot) const { click (slot == 0 ? editor->slotAButton : editor->slotBButton); }

    // The second file goes while it is the active preset: deleted by hand, or from the other slot,
    // which held it too.
    void removeSecondWhileActive (bool fromTheOtherSlot)
    {
        const auto& gone = members[1];
        writeBoth();
        selectSlot (0);
        editor->loadPresetByName (gone.key);
        if (!fromTheOtherSlot)
        {
            ASSERT_TRUE (std::filesystem::remove (gone.path));
            return;
        }

        selectSlot (1);
        editor->loadPresetByName (gone.key);
        selectSlot (0);
        editor->confirmAndDeleteCurrent();
        answerConfirm (true);
        settle();
        ASSERT_FALSE (std::filesystem::exists (gone.path));
        ASSERT_EQ (activeKey(), "Factory/Default");
        selectSlot (1);
    }
};
} // namespace

// Delete acts on the file listed under exactly the slot's key: once that file has gone, the
// neighbour its key reads as when trimmed or cut stays, and the user is told.
TEST_P (VanishedPreset, DeleteRemovesNothingAndSaysSo)
{
    const auto& gone = members[1];
    const auto& other = members[0];
    for (const bool fromTheOtherSlot : {false, true})
    {
        SCOPED_TRACE (fromTheOtherSlot ? "deleted in the other slot" : "removed by hand");
        removeSecondWhileActive (fromTheOtherSlot);
        ASSERT_EQ (activeKey(), gone.key);

        editor->confirmAndDeleteCurrent();
        EXPECT_EQ (shownConfirm().message,
                   "Are you sure you want to permanently delete\n\"" + leafOf (gone.key) + "\"?");
        answerConfirm (true);
        EXPECT_EQ (shownConfirm(),
                   notice ("Delete Preset", "We couldn't delete this preset. Please try again."));
        dismissNotice();

        EXPECT_EQ (bytesOf (other.path), other.content);
        EXPECT_EQ (PresetList::keyOfListedPath (editor->presetList, other.path), other.key);
        EXPECT_EQ (activeKey(), gone.key) << "a refused delete changes nothing";
    }
}

namespace
{
std::string pairName (const ::testing::TestParamInfo<NamePair>& pair)
{
    return pair.param.what;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (NamesJuceReadsAlike, PresetPair, ::testing::ValuesIn (namePairs), pairName);
INSTANTIATE_TEST_SUITE_P (NamesAlikeButForABlank, PresetPair, ::testing::ValuesIn (blankPairs), pairName);
INSTANTIATE_TEST_SUITE_P (NamesAlikeButForAnExtension, PresetPair, ::testing::ValuesIn (extensionPairs),
                          pairName);
INSTANTIATE_TEST_SUITE_P (NamesAlikeButForABlank, VanishedPreset, ::testing::ValuesIn (blankPairs), pairName);
INSTANTIATE_TEST_SUITE_P (NamesAlikeButForAnExtension, VanishedPreset, ::testing::ValuesIn (extensionPairs),
                          pairName);
