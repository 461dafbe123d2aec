#include "state/AtomicFileWriter.h"
#include "common/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using AtomicFileWriter::Commit;
using AtomicFileWriter::Result;

struct AtomicFileWriterTest : ::testing::Test
{
    // In the test process's own home folder: tests running side by side share the system's
    // temporary one.
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                            .getNonexistentChildFile ("atomic-writer", "", false);
    juce::File target = folder.getChildFile ("settings.txt");
    const std::string oldBytes = std::string (600, 'o');
    const std::string newBytes = std::string (1000, 'n');

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    Result write (const std::string& bytes, Commit commit = Commit::replaceExisting) const
    {
        return AtomicFileWriter::write (target, bytes.data(), bytes.size(), commit);
    }

    std::string stored() const
    {
        juce::MemoryBlock block;
        return target.loadFileAsData (block) ? block.toString().toStdString() : std::string ("<none>");
    }

    // Hidden ones included: a temporary file left behind would show here.
    int entries() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"); }
};
} // namespace

TEST_F (AtomicFileWriterTest, WritesTheWholeFileAndLeavesNothingBeside)
{
    EXPECT_EQ (write (oldBytes), Result::written);
    EXPECT_EQ (stored(), oldBytes);
    EXPECT_EQ (write (newBytes), Result::written);
    EXPECT_EQ (stored(), newBytes);
    EXPECT_EQ (AtomicFileWriter::write (target, juce::String ("1\n")), Result::written);
    EXPECT_EQ (stored(), "1\n");
    EXPECT_EQ (entries(), 1);

    EXPECT_EQ (write (oldBytes, Commit::keepExisting), Result::targetExists);
    EXPECT_EQ (stored(), "1\n");
    EXPECT_EQ (entries(), 1);

    EXPECT_EQ (AtomicFileWriter::write (folder.getChildFile ("missing/settings.txt"), newBytes.data(),
                                        newBytes.size()),
               Result::openFailed);
    EXPECT_EQ (entries(), 1);
}

// A full disk or a quota, as a file-size limit: nothing written at all (0), a write cut short
// after one byte or just before the end. The old file keeps every byte; a new one never appears.
TEST_F (AtomicFileWriterTest, AWriteThatFailsOrComesUpShortChangesNothing)
{
    for (const rlim_t limit : {rlim_t (0), rlim_t (1), rlim_t (999)})
    {
        for (const bool hadAFile : {true, false})
        {
            SCOPED_TRACE ("limit " + std::to_string (limit) + (hadAFile ? ", over a file" : ", new file"));
            target.deleteFile();
            if (hadAFile)
            {
                ASSERT_EQ (write (oldBytes), Result::written);
            }

            for (const auto commit : {Commit::replaceExisting, Commit::keepExisting})
            {
                const ScopedFileSizeLimit limited (limit);
                ASSERT_TRUE (limited.isApplied());
                EXPECT_EQ (write (newBytes, commit), Result::writeFailed);
            }
            EXPECT_EQ (stored(), hadAFile ? oldBytes : "<none>");
            EXPECT_EQ (entries(), hadAFile ? 1 : 0);
        }
    }
}
