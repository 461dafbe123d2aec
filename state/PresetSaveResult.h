#pragma once

#include <juce_core/juce_core.h>

// Outcome of saving a preset: code 0 with an empty message on success, otherwise the first
// step that failed. The preset browser turns the message into its dialog.
struct PresetSaveResult
{
    enum Code
    {
        saved = 0,
        unusableName = 1, // set by the save flow, never by the store
        parentFolderFailed = 2,
        writeAccessDenied = 3,
        temporaryOpenFailed = 4,
        temporaryWriteFailed = 5,
        replaceFailed = 6,
        serialiseFailed = 7,
        // Only when asked not to replace: a file of that name exists (it may have appeared while
        // the user was typing the name, saved by another instance). Nothing was written.
        targetExists = 8,
    };

    int code = saved;
    juce::String message;

    bool wasSaved() const { return code == saved; }
};

// Whether a save may replace a file that already has the target's name.
enum class PresetSaveMode
{
    replaceExisting,     // the file is the store's own: a link of that name is replaced too
    replaceThroughLinks, // the user agreed to overwrite: a link keeps pointing where it did, and
                         // the file it leads to takes the new content
    keepExisting         // the user was not asked: an existing file is left alone (code 8)
};
