#pragma once

#include <juce_core/juce_core.h>

// Copies a block that may be empty. JUCE's MemoryBlock assignment hands two null pointers to
// memcpy when the source is empty, which is undefined behaviour (and stops a sanitizer run);
// an empty slot block is an ordinary state here.
inline void copyBlockInto (juce::MemoryBlock& destination, const juce::MemoryBlock& source)
{
    if (&destination == &source)
        return;
    if (source.isEmpty())
        destination.reset();
    else
        destination = source;
}
