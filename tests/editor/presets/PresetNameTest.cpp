#include "editor/presets/PresetNameDetail.h"
#include "editor/presets/PresetSaveFlowDetail.h"
#include "engine/ZorvathAudioProcessor.h"
#include "state/PresetStore.h"

#include <gtest/gtest.h>

using PresetNames::resolveFolderPresetFile;
using PresetNames::sanitisePresetName;

namespace
{
struct NameCase
{
    juce::String typed, cleaned; // an empty cleaned name means "cannot be used"
};

juce::String repeated (const juce::String& s, int times)
{
    return juce::String::repeatedString (s, times);
}

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

TEST (PresetName, CleansTypedNamesIntoSafeFileNames)
{
    const NameCase cases[] = {
        {"Warm", "Warm"},
        {"  Warm Bass  ", "Warm Bass"},
        // One typed extension goes, in any letter case; only one.
        {"Warm.zix", "Warm"},
        {"Warm.ZIX", "Warm"},
        {"Warm .Zix", "Warm"},
        {"a.zix.zix", "a.zix"},
        {".zix", ""},
        // Characters no file system takes become spaces, and runs of blanks one space.
        {"My:Preset?", "My Preset"},
        {"a/b\\c", "a b c"},
        {"x\"*<>|y", "x y"},
        {juce::String ("Tab\there\nnew") + juce::String::charToString (0x1F) + "line", "Tab here new line"},
        {"Wide    gap", "Wide gap"},
        {"\"*?", ""},
        // Trailing dots vanish on some systems, leading ones hide the file from the list.
        {"Warm...", "Warm"},
        {"Warm . . ", "Warm"},
        {"...Warm", "Warm"},
        {". Warm", "Warm"},
        {"v1.2 mix", "v1.2 mix"},
        {"   ", ""},
        {"...", ""},
        {". . .", ""},
        {"", ""},
        // "~" is an ordinary character of a name, never the home folder.
        {"~Warm", "~Warm"},
        // Reserved device names, with any extension and in any case.
        {"CON", ""},
        {"con.txt", ""},
        {"NUL", ""},
        {"Prn", ""},
        {"aux.x.y", ""},
        {"COM1", ""},
        {"Com1", ""},
        {"LPT9", ""},
        {"LPT9.old", ""},
        {"COM0", "COM0"},
        {"COM10", "COM10"},
        {"Console", "Console"},
        {"CON2", "CON2"},
        // Everything else stays, beyond ASCII too.
        {utf8 ("Grüße ✓ ~#%&"), utf8 ("Grüße ✓ ~#%&")},
        // At most 64 characters (and 200 bytes, below), then trailing dots and blanks go again.
        {repeated ("A", 70), repeated ("A", 64)},
        {repeated (utf8 ("é"), 70), repeated (utf8 ("é"), 64)},
        {repeated ("B", 63) + " tail", repeated ("B", 63)},
        {repeated ("C", 63) + "...", repeated ("C", 63)},
        {repeated ("D", 64), repeated ("D", 64)},
    };

    for (const auto& c : cases)
        EXPECT_EQ (sanitisePresetName (c.typed), c.cleaned) << "typed: \"" << c.typed << "\"";
}

TEST (PresetName, CleaningACleanNameChangesNothingButAnotherExtension)
{
    for (const auto* typed : {"Warm", "My Preset", "~Warm", "COM0", "v1.2 mix"})
        EXPECT_EQ (sanitisePresetName (sanitisePresetName (typed)), sanitisePresetName (typed)) << typed;
}

// The processor only provides a store over the fresh home folder's presets root.
struct PresetFolderResolution : ::testing::Test
{
    ZorvathAudioProcessor processor;
    PresetStore& store = *processor.presetStore;
    juce::File root = store.getPresetsRoot();
};

TEST_F (PresetFolderResolution, ResolvesOnlyKeysOfTheTwoFoldersInsideTheRoot)
{
    struct Case
    {
        const char* key;
        const char* relativePath; // nullptr: no file
    };
    const Case cases[] = {
        {"User/Warm", "User/Warm.zix"},
        {"  User/Warm  ", "User/Warm.zix"},
        {"User\\Warm", "User/Warm.zix"},
        {"//User/Warm", "User/Warm.zix"},
        {"User/Warm.zix", "User/Warm.zix"},
        {"User/Warm.ZIX", "User/Warm.ZIX.zix"}, // only the extension as written is cut
        {"User/~Warm", "User/~Warm.zix"},
        {"User/Live/Bass", "User/Live/Bass.zix"},
        {"Factory/Default", "Factory/Default.zix"},
        {"user/Warm", "user/Warm.zix"},
        {"Warm", nullptr}, // never a bare name
        {"Live/Bass", nullptr},
        {"User/../Factory/Default", nullptr},
        {"User/a:b", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };

    for (const auto& c : cases)
    {
        const auto file = resolveFolderPresetFile (store, c.key);
        if (c.relativePath == nullptr)
            EXPECT_EQ (file, juce::File()) << c.key;
        else
            EXPECT_EQ (file, root.getChildFile (c.relativePath)) << c.key;
    }
}

// The file written, the file the overwrite question looks at and the file the new key loads
// are one and the same, and the key is the one the list scan gives that file.
TEST_F (PresetFolderResolution, TheKeyOfASavedNameNamesTheFileWritten)
{
    struct Case
    {
        const char* typed;
        const char* fileName;
        const char* key;
    };
    const Case cases[] = {
        {"Warm", "Warm.zix", "User/Warm"},
        {"Warm.zix", "Warm.zix", "User/Warm"},
        {"Warm.ZIX", "Warm.zix", "User/Warm"},
        {"a.zix.zix", "a.zix", "User/a"},
        {"b.zix.zix.zix", "b.zix", "User/b"},
        {"~Warm", "~Warm.zix", "User/~Warm"},
        {"My:Preset?", "My Preset.zix", "User/My Preset"},
    };

    for (const auto& c : cases)
    {
        const auto once = sanitisePresetName (c.typed);
        const auto target = PresetNames::userPresetTarget (store, once);
        EXPECT_EQ (target.file.getFullPathName(), root.getFullPathName() + "/User/" + c.fileName) << c.typed;
        EXPECT_EQ (target.key, c.key) << c.typed;
        EXPECT_EQ (resolvePresetFile (store, target.key), target.file) << c.typed;
    }

    for (const auto* unusable : {"", "CON", "...", "a..b"})
    {
        const auto target = PresetNames::userPresetTarget (store, unusable);
        EXPECT_EQ (target.file, juce::File()) << unusable;
        EXPECT_TRUE (target.key.isEmpty()) << unusable;
    }
}

// A cleaned name always makes a file name, and a temporary name beside it, that fit the file
// system's 255 bytes: long names are cut by bytes as well as characters, never inside a character
// and never between a character and the marks that belong to it. Each name then either saves or
// is refused.
TEST_F (PresetFolderResolution, LongNamesAreCutAtCharacterBoundariesAndAlwaysSave)
{
    const auto cp = [] (juce::juce_wchar c) { return juce::String::charToString (c); };
    const auto emoji = cp (0x1F600);
    const auto cjk = cp (0x97F3);
    const auto accentedE = "e" + cp (0x0301);
    const auto family = cp (0x1F468) + cp (0x200D) + cp (0x1F469) + cp (0x200D) + cp (0x1F467);
    const auto thumbs = cp (0x1F44D) + cp (0x1F3FD);
    const auto heart = cp (0x2764) + cp (0xFE0F);

    const NameCase cases[] = {
        {repeated (emoji, 64), repeated (emoji, 50)}, // 256 bytes: cut to 200
        {repeated (cjk, 64), repeated (cjk, 64)},     // 192 bytes: whole
        {repeated ("a", 64), repeated ("a", 64)},
        {repeated (accentedE, 40), repeated (accentedE, 32)},
        {"a" + repeated (accentedE, 40), "a" + repeated (accentedE, 31)}, // the 64th would be a bare e
        {repeated (family, 20), repeated (family, 11)},                   // joined sequences stay whole
        {"ab" + repeated (thumbs, 40), "ab" + repeated (thumbs, 24)},     // so does a skin tone
        {"a" + repeated (heart, 40), "a" + repeated (heart, 31)},         // and a variation selector
        {"x" + repeated (cp (0x0301), 70), ""},                           // nothing but one piled-up x
    };

    for (const auto& c : cases)
    {
        const auto clean = sanitisePresetName (c.typed);
        EXPECT_EQ (clean, c.cleaned) << "typed: \"" << c.typed << "\"";
        if (clean.isEmpty())
            continue;

        EXPECT_LE ((int)clean.getNumBytesAsUTF8(), PresetNames::maximumNameBytes) << clean;
        EXPECT_EQ (sanitisePresetName (clean), clean) << "cleaning twice changes nothing";
        const auto target = PresetNames::userPresetTarget (store, clean);
        EXPECT_EQ (savePresetToFile (store, target.file, PresetSaveMode::keepExisting).code, 0) << clean;
        EXPECT_TRUE (target.file.existsAsFile()) << clean;
        target.file.deleteFile();
    }
}

TEST (PresetSaveNotice, EachFailureCodeHasItsDialog)
{
    const juce::String again = "We couldn't save your preset. Please try again.";
    struct Case
    {
        int code;
        juce::String title, message;
    };
    const Case cases[] = {
        {1, "Invalid Name", "This preset name can't be used. Please choose another name."},
        {2, "Preset not saved", again},
        {3, "Preset not saved", again},
        {4, "Preset not saved", again},
        {5, "Preset not saved", again},
        {6, "Preset not saved", again},
        {7, "Save Failed", again},
    };
    for (const auto& c : cases)
    {
        const auto notice = PresetFlowTexts::saveFailureNotice (c.code);
        EXPECT_EQ (juce::String (notice.title), c.title) << c.code;
        EXPECT_EQ (juce::String (notice.message), c.message) << c.code;
    }
}
