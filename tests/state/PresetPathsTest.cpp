/*
 * Checks two path helpers against fixtures built in the user's home folder. readSmallFile fills a
 * memory block from a file only when it is an ordinary file no larger than a byte limit.
 * liesInsideRoot and liesInsideRootWithoutLinks decide whether a path resolves under a root, and
 * they differ in how they treat links met on the way. Each test first makes its files and links,
 * then runs a table of cases.
 */
#include "state/PresetPathDetail.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
juce::File home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

TEST (PresetPathsTest, ReadSmallFileReadsOnlyOrdinaryFilesWithinTheLimit)
{
    const auto folder = home().getChildFile ("read");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("ten.txt").replaceWithText ("0123456789"));
    ASSERT_TRUE (folder.getChildFile ("empty.txt").create().wasOk());
    // link.txt leads to ten.txt, so reading through the link must give the same ten bytes.
    ASSERT_TRUE (folder.getChildFile ("ten.txt").createSymbolicLink (folder.getChildFile ("link.txt"), true));
    ASSERT_EQ (::mkfifo (folder.getChildFile ("pipe").getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        const char* path;
        juce::int64 limit;
        bool read;
        const char* content;
    };
    // A limit equal to the size is enough: the ten bytes are read under limit 10 and refused under
    // limit 9. A folder ("."), a missing file and the device /dev/zero are all refused.
    const Case cases[] = {
        {"ten.txt", 10, true, "0123456789"},
        {"ten.txt", 9, false, ""},
        {"ten.txt", 1 << 20, true, "0123456789"},
        {"empty.txt", 10, true, ""},
        {"link.txt", 10, true, "0123456789"},
        {"pipe", 10, false, ""}, // refused without waiting for a writer
        {"missing.txt", 10, false, ""},
        {".", 10, false, ""},
        {"/dev/zero", 10, false, ""},
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock data;
        // The block is compared only after a successful read, and then it must hold exactly the
        // file's bytes.
        EXPECT_EQ (PresetPaths::readSmallFile (folder.getChildFile (c.path), c.limit, data), c.read) << c.path;
        if (c.read)
        {
            EXPECT_EQ (data.toString(), c.content) << c.path;
        }
    }
}

TEST (PresetPathsTest, InsideTheRootMeansResolvingInsideIt)
{
    const auto root = home().getChildFile ("Presets");
    const auto outside = home().getChildFile ("Outside");
    ASSERT_TRUE (root.getChildFile ("Factory").createDirectory().wasOk());
    ASSERT_TRUE (outside.createDirectory().wasOk());
    ASSERT_TRUE (outside.getChildFile ("a.zix").replaceWithText ("not ours"));
    // Away leads out of the root, Back leads to Factory inside it, and Factory/Out.zix is a link
    // inside the root to a file outside.
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("Away"), true));
    ASSERT_TRUE (root.getChildFile ("Factory").createSymbolicLink (root.getChildFile ("Back"), true));
    ASSERT_TRUE (outside.getChildFile ("a.zix").createSymbolicLink (root.getChildFile ("Factory/Out.zix"), true));

    // A root reached through a link of its own is still the root.
    const auto linkedRoot = home().getChildFile ("LinkedPresets");
    ASSERT_TRUE (root.createSymbolicLink (linkedRoot, true));

    struct Case
    {
        juce::File root;
        const char* path;
        bool inside;
        bool insideWithoutLinks;
    };
    // A path whose folders do not exist yet still counts as inside. Back/A.zix resolves inside the
    // root but passes through a link, so only the check that allows links accepts it.
    // Factory/Out.zix resolves outside, so both checks refuse it.
    const Case cases[] = {
        {root, "Factory/A.zix", true, true},
        {root, "Factory/Missing/Deeper.zix", true, true},
        {root, "Away/A.zix", false, false},
        {root, "Back/A.zix", true, false},
        {root, "Factory/Out.zix", false, false},
        {linkedRoot, "Factory/A.zix", true, true},
        {linkedRoot, "Away/A.zix", false, false},
    };
    for (const auto& c : cases)
    {
        const auto file = c.root.getChildFile (c.path);
        EXPECT_EQ (PresetPaths::liesInsideRoot (c.root, file), c.inside) << c.path;
        EXPECT_EQ (PresetPaths::liesInsideRootWithoutLinks (c.root, file), c.insideWithoutLinks) << c.path;
    }
    EXPECT_FALSE (PresetPaths::liesInsideRoot (root, outside.getChildFile ("a.zix")));
    // The root itself does not count as lying inside the root.
    EXPECT_FALSE (PresetPaths::liesInsideRoot (root, root));
}
} // namespace
