#include "state/MemoryBlockCopy.h"

#include <gtest/gtest.h>

// Empty slot blocks are copied about as often as full ones; both must arrive intact.
TEST (MemoryBlockCopyTest, CopiesEmptyAndFullBlocks)
{
    const juce::MemoryBlock empty;
    const juce::MemoryBlock full ("abc", 3);

    juce::MemoryBlock destination ("stale", 5);
    copyBlockInto (destination, empty);
    EXPECT_TRUE (destination.isEmpty());

    copyBlockInto (destination, full);
    EXPECT_EQ (destination, full);

    copyBlockInto (destination, destination);
    EXPECT_EQ (destination, full);

    juce::MemoryBlock alsoEmpty;
    copyBlockInto (alsoEmpty, empty);
    EXPECT_TRUE (alsoEmpty.isEmpty());
}
