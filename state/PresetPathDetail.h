#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Containment checks for files under the presets root, from the most lenient to the strictest.
// Functions that take a std::string take a path as the system's bytes: a file name need not be
// UTF-8, and JUCE's strings read some that are not (Latin-1) as another name.
// Keys, marker lines and host state are outside input and never get past the root by their
// path. Symbolic links inside the root are the user's own (a User folder linked to a synced
// folder is common), so reading, listing and the user's own saves and deletes follow them;
// the factory installation's writes and removals do not, because a link can point anywhere.
namespace PresetPaths
{
// file lies below root by its path; links on the way are followed wherever they lead. For
// reading and listing presets and for saving the user's own.
bool liesBelowRoot (const juce::File& root, const juce::File& file);

// file lies below root both by its path and after resolving symbolic links. For writing
// factory files.
bool liesInsideRoot (const juce::File& root, const juce::File& file);

// file lies inside root and neither it nor any folder between root and it is a symbolic link.
// For removing factory files that are no longer shipped.
bool liesInsideRootWithoutLinks (const juce::File& root, const juce::File& file);

// The ordinary file that a symbolic link, or a chain of them, finally leads to, by its real path:
// a relative target counts from the folder holding its link, as the system reads it. An empty
// File when the chain is broken (a target or a folder on its way is missing or is no folder),
// loops, or ends at anything but an ordinary file. A file that is no link gives its own real path.
juce::File finalLinkTarget (const juce::File& file);
std::string finalLinkTarget (const std::string& path);

// Renames source over target in one step of the file system: at every moment target's name
// holds either the old file or the complete new one. Both must lie on the same file system.
bool replaceAtomically (const juce::File& source, const juce::File& target);
bool replaceAtomically (const std::string& source, const std::string& target);

// An ordinary file (not a folder, device or pipe), after following links.
bool isRegularFile (const juce::File& file);
bool isRegularFile (const std::string& path);

// Reads a small regular file whole; refuses anything else or anything above maxBytes.
bool readSmallFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& out);
bool readSmallFile (const std::string& path, juce::int64 maxBytes, juce::MemoryBlock& out);

// The one rule for which files below root are presets, used by the store and the browser alike:
// names ending in ".zix" in any letter case, ordinary files only, nothing hidden (a save in
// progress is a hidden file). Symbolic links inside root are followed wherever they lead (a User
// folder linked to a synced folder is common), but a folder already reached without a link is
// listed only under its own path, and a folder is never entered twice, which ends link cycles.
// Each file keeps the path it was reached by.
juce::Array<juce::File> listPresetFiles (const juce::File& root);

// The same files by the bytes of the paths they were reached by.
std::vector<std::string> listPresetPaths (const juce::File& root);

enum class MoveOutcome
{
    moved,
    targetExists,
    failed
};

// Moves source to target unless a file, link or folder of that name exists, checked and done as
// one step: rename with RENAME_NOREPLACE, or, where the file system refuses that flag, a hard link
// (which never replaces either) followed by removing source's name.
MoveOutcome moveWithoutReplacing (const juce::File& source, const juce::File& target);
MoveOutcome moveWithoutReplacing (const std::string& source, const std::string& target);

// The hard-link way of the above, for file systems without the no-replace rename. Only where
// hard links are not supported either does it fall back to a check followed by a rename.
MoveOutcome moveByHardLink (const juce::File& source, const juce::File& target);
MoveOutcome moveByHardLink (const std::string& source, const std::string& target);

// Removes a preset file the list showed: only that directory entry, only when it is an ordinary
// file or a link (a link goes, never its target), never a folder. False when it is gone or
// cannot be removed.
bool removeListedPresetFile (const std::string& path);
} // namespace PresetPaths
