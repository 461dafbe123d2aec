#pragma once

#include <juce_core/juce_core.h>

// The one way the product writes a file of its own: presets (user, factory, Default), the
// factory marker, the shortcut preference and the interface-size setting.
//
// The bytes go to a hidden temporary file beside the target. Only when every byte has been
// written and synced to the disk does that file take the target's name, in one rename. JUCE's
// own writers rename after a write that failed or came up short (a full disk, a quota, a file
// size limit), which replaces a good file with an empty or truncated one.
namespace AtomicFileWriter
{
enum class Result
{
    written,
    openFailed,    // the temporary file could not be made
    writeFailed,   // a write, the sync or the close failed, or fewer bytes arrived than were given
    replaceFailed, // the complete temporary file could not take the target's name
    targetExists   // keepExisting only: a file, link or folder has the target's name
};

enum class Commit
{
    replaceExisting, // the target's name holds the old file or the complete new one, never less
    keepExisting     // the new file takes the name only if nothing has it, checked and done as one step
};

// On any result but written the temporary file is gone and the target is as it was.
Result write (const juce::File& target, const void* data, size_t size,
              Commit commit = Commit::replaceExisting);

// The same for text, written as UTF-8 without a terminating zero.
Result write (const juce::File& target, const juce::String& text, Commit commit = Commit::replaceExisting);

// The same for an XML element, in JUCE's default text format (as XmlElement::writeTo a file).
Result write (const juce::File& target, const juce::XmlElement& xml, Commit commit = Commit::replaceExisting);
} // namespace AtomicFileWriter
