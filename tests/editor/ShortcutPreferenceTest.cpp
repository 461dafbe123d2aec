#include "editor/ShortcutPreference.h"
#include "common/ScopedDeadline.h"
#include "common/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace
{
// A fresh folder per test, so no test sees another one's files: inside the test process's own
// home folder, as tests running side by side would share one name in the system's temporary one.
struct ShortcutPreferenceFile : ::testing::Test
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                            .getNonexistentChildFile ("shortcuts", "", false);
    juce::File file = folder.getChildFile ("Zavezuv-Zorvath-Shortcuts.pref");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    void store (const std::string& bytes) const
    {
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    std::string stored() const
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block.toString().toStdString();
    }
};

TEST_F (ShortcutPreferenceFile, OnlyADigitAndALineFeedAreAccepted)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int wordBefore, wordAfter;
    };
    const Case cases[] = {
        {"on, over a project saved with shortcuts off", "1\n", 0, 3},
        {"off, over a project saved with shortcuts on", "0\n", 1, 2},
        {"on, over an earlier preference of off", "1\n", 2, 3},
        {"the digit alone", "1", 0, 0},
        {"a carriage return before the line feed", "1\r\n", 0, 0},
        {"a letter", "x\n", 1, 1},
        {"a digit other than 0 or 1", "2\n", 0, 0},
        {"empty", "", 1, 1},
        {"three bytes", "0\nx", 1, 1},
        {"a long file starting well", "0\n\n\n\n\n\n", 1, 1},
        {"a null byte", std::string ("\0\n", 2), 1, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        store (c.bytes);
        std::atomic<int> word{c.wordBefore};
        EXPECT_EQ (zixUiShortcuts::readPreference (file, word), c.wordBefore != c.wordAfter);
        EXPECT_EQ (word.load(), c.wordAfter);
    }
}

TEST_F (ShortcutPreferenceFile, WhatIsNotAPlainFileLeavesTheWordAlone)
{
    std::atomic<int> word{1};
    EXPECT_FALSE (zixUiShortcuts::readPreference (file, word)) << "missing";

    ASSERT_TRUE (file.createDirectory());
    EXPECT_FALSE (zixUiShortcuts::readPreference (file, word)) << "a folder";
    ASSERT_TRUE (file.deleteRecursively());

    // Opening a named pipe waits for a writer that never comes; the host would hang.
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    {
        ScopedDeadline deadline (std::chrono::seconds (20), "reading a named pipe");
        EXPECT_FALSE (zixUiShortcuts::readPreference (file, word)) << "a named pipe";
    }
    EXPECT_EQ (word.load(), 1);
}

TEST_F (ShortcutPreferenceFile, WritingReplacesTheWholeFileAndLeavesNothingBeside)
{
    store ("an older, longer file that must not shine through");

    ASSERT_TRUE (zixUiShortcuts::writePreference (file, false));
    EXPECT_EQ (stored(), "0\n");
    ASSERT_TRUE (zixUiShortcuts::writePreference (file, true));
    EXPECT_EQ (stored(), "1\n");

    EXPECT_EQ (folder.getNumberOfChildFiles (
                   juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               1)
        << "no temporary file is left behind";

    std::atomic<int> word{0};
    EXPECT_TRUE (zixUiShortcuts::readPreference (file, word)) << "what is written reads back";
    EXPECT_EQ (word.load(), 3);
}

TEST_F (ShortcutPreferenceFile, WritingMakesTheFolderAndNeverWritesThroughALink)
{
    const auto nested = folder.getChildFile ("Tovrin").getChildFile ("Zavezuv-Zorvath-Shortcuts.pref");
    ASSERT_TRUE (zixUiShortcuts::writePreference (nested, true));
    EXPECT_EQ (nested.loadFileAsString(), "1\n");

    // A link at the preference's place is replaced; the file it pointed at keeps its text.
    const auto other = folder.getChildFile ("other.txt");
    ASSERT_TRUE (other.replaceWithText ("keep me"));
    ASSERT_TRUE (other.createSymbolicLink (file, true));
    ASSERT_TRUE (zixUiShortcuts::writePreference (file, false));
    EXPECT_EQ (other.loadFileAsString(), "keep me");
    EXPECT_FALSE (file.isSymbolicLink());
    EXPECT_EQ (stored(), "0\n");
}

TEST_F (ShortcutPreferenceFile, AFailedWriteKeepsWhatWasThere)
{
    // As root, permissions do not stop a write: a plain file where the folder must be, and a
    // folder where the file must be, do.
    const auto blockedFolder = folder.getChildFile ("Tovrin");
    ASSERT_TRUE (blockedFolder.replaceWithText ("not a folder"));
    EXPECT_FALSE (zixUiShortcuts::writePreference (blockedFolder.getChildFile ("x.pref"), true));
    EXPECT_EQ (blockedFolder.loadFileAsString(), "not a folder");

    ASSERT_TRUE (file.createDirectory());
    ASSERT_TRUE (file.getChildFile ("inside").replaceWithText ("kept"));
    EXPECT_FALSE (zixUiShortcuts::writePreference (file, true));
    EXPECT_EQ (file.getChildFile ("inside").loadFileAsString(), "kept");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << "only the blocking file";
}

// A full disk or a quota, as a file-size limit: the write fails (0) or stops after one of its two
// bytes (1). The old preference stays whole and nothing is left beside it.
TEST_F (ShortcutPreferenceFile, AWriteThatFailsOrComesUpShortKeepsThePreference)
{
    for (const rlim_t limit : {rlim_t (0), rlim_t (1)})
    {
        store ("0\n");
        {
            const ScopedFileSizeLimit limited (limit);
            ASSERT_TRUE (limited.isApplied());
            EXPECT_FALSE (zixUiShortcuts::writePreference (file, true)) << limit;
        }
        EXPECT_EQ (stored(), "0\n") << limit;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << limit;
    }
}

// JUCE alone would put the file straight into the home folder on Linux; it belongs in the
// user's settings folder with the interface-size file.
TEST (ShortcutPreferenceLocation, LinuxFileSitsInTheSettingsFolderUnderJucesName)
{
    const auto file = zixUiShortcuts::preferenceFile ("Zorvath");
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    EXPECT_EQ (file, home.getChildFile (".config/Tovrin/Zavezuv-Zorvath-Shortcuts.pref"));
    EXPECT_EQ (file.getFileName(),
               zixUiShortcuts::preferenceFileOptions ("Zorvath").getDefaultFile().getFileName());
}
} // namespace
