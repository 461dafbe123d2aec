/*
 * Checks that a KnownFileContent, given a file and the exact bytes it should hold, reports a match
 * only when the file's content is exactly those bytes. The first test runs fresh files of every
 * shape through one check. The second lets matching files settle first, then changes each one and
 * expects the change to be seen on the very next check. That includes an in-place write whose
 * modification time has been restored.
 */
#include "state/KnownFileContent.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

namespace
{
const char expected[] = "shipped bytes";
// sizeof counts the terminating NUL, so 14 - 1 gives the 13 content bytes; the NUL itself is never
// part of the expected content.
constexpr size_t expectedSize = sizeof (expected) - 1;

// Each case gets its own file named after it in the home directory, so cases never share a path.
juce::File scratch (const char* name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
}

void writeBytes (const juce::File& file, const char* text)
{
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr)) << file.getFullPathName();
}

// Overwrites the file in place, keeping its inode and size, then sets its modification time
// back: only the change time still shows the write.
void overwriteInPlaceHidingTheTime (const juce::File& file, const char* text)
{
    // JUCE's FileOutputStream opens an existing file positioned at its end, so without setPosition
    // (0) the text would be appended and the size would change. The replacement text must be the
    // same length to keep the size.
    const auto before = file.getLastModificationTime();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    out.setPosition (0);
    out.writeText (text, false, false, nullptr);
    // Flushing before restoring the time keeps a later buffered write from stamping a new
    // modification time.
    out.flush();
    ASSERT_TRUE (file.setLastModificationTime (before));
}

// Waits until every file's last change lies far enough back for its status to be trusted.
void waitUntilSettled (const std::vector<juce::File>& files)
{
    for (;;)
    {
        bool settled = true;
        for (const auto& file : files)
        {
            struct stat info;
            // A file counts as unsettled while its change time is within 4 seconds of now. For
            // example, a change at 100 is still unsettled at 104 and settled from 105. A file that
            // stat cannot find counts as settled.
            if (::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && info.st_ctim.tv_sec + 4 >= ::time (nullptr))
                settled = false;
        }
        if (settled)
            return;
        // Polls every 100 ms with no upper limit.
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
}

TEST (KnownFileContentTest, ChecksOrdinaryFilesAgainstTheExactBytes)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make;
        bool holds;
    };
    const Case cases[] = {
        {"exact", [] (const juce::File& f) { writeBytes (f, expected); }, true},
        {"longer", [] (const juce::File& f) { writeBytes (f, "shipped bytes and more"); }, false},
        {"shorter", [] (const juce::File& f) { writeBytes (f, "shipped"); }, false},
        {"same size", [] (const juce::File& f) { writeBytes (f, "shipped BYTES"); }, false},
        {"missing", [] (const juce::File&) {}, false},
        {"folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory().wasOk()); }, false},
        {"link to exact",
         [] (const juce::File& f)
         {
             // The link points at a separate real file, so the check must follow the link rather
             // than judge the link itself.
             writeBytes (scratch ("target"), expected);
             ASSERT_TRUE (scratch ("target").createSymbolicLink (f, true));
         },
         true},
    };
    for (const auto& c : cases)
    {
        const auto file = scratch (c.name);
        c.make (file);
        KnownFileContent known (file, expected, expectedSize);
        EXPECT_EQ (known.holdsExpected(), c.holds) << c.name;
        // Asking a second time shows that the first answer does not change the second.
        EXPECT_EQ (known.holdsExpected(), c.holds) << c.name << ", asked again";
    }
}

// A file that matched long enough ago is judged by its status: every kind of change made after
// that must still show, the in-place write with the old modification time included.
TEST (KnownFileContentTest, EveryChangeAfterAMatchIsSeen)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> change;
        bool holds;
    };
    const Case cases[] = {
        {"untouched", [] (const juce::File&) {}, true},
        {"rewritten same size", [] (const juce::File& f) { writeBytes (f, "SHIPPED bytes"); }, false},
        {"in place, time set back", [] (const juce::File& f) { overwriteInPlaceHidingTheTime (f, "shipped Bytes"); }, false},
        {"replaced by the same bytes", [] (const juce::File& f) { writeBytes (f, expected); }, true},
        {"deleted", [] (const juce::File& f) { ASSERT_TRUE (f.deleteFile()); }, false},
        {"truncated", [] (const juce::File& f) { ASSERT_EQ (::truncate (f.getFullPathName().toRawUTF8(), 0), 0); }, false},
    };

    // Both vectors run parallel to cases, so index i always refers to the same case.
    std::vector<juce::File> files;
    std::vector<KnownFileContent> known;
    for (const auto& c : cases)
    {
        files.push_back (scratch (c.name));
        writeBytes (files.back(), expected);
        known.emplace_back (files.back(), expected, expectedSize);
    }
    // Every file is made old enough here, before the first check, so the checks afterwards judge
    // by status.
    waitUntilSettled (files);
    for (size_t i = 0; i < known.size(); ++i)
        ASSERT_TRUE (known[i].holdsExpected()) << cases[i].name;

    for (size_t i = 0; i < known.size(); ++i)
    {
        // Each change is checked immediately after it is made, while its status is still fresh.
        cases[i].change (files[i]);
        EXPECT_EQ (known[i].holdsExpected(), cases[i].holds) << cases[i].name;
    }
}
} // namespace
