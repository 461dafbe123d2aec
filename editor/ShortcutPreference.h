#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

class ZorvathAudioProcessor;

// The per-user keyboard-shortcut switch: a two-byte file, "1\n" for on and "0\n" for off,
// read when an editor opens and written when the user presses SHORTCUTS.
namespace zixUiShortcuts
{
constexpr const char* productName = "Zorvath";

// Bits of the processor's option word.
constexpr int shortcutsOnBit = 1;
constexpr int fromPreferenceBit = 2;

juce::PropertiesFile::Options preferenceFileOptions (const juce::String& product);

// Where the preference lives: JUCE's default file for the options, except that on Linux and
// other non-Apple systems it sits in the user's settings folder beside the interface-size file
// (JUCE alone would put it straight into the home folder).
juce::File preferenceFile (const juce::String& product);

// Applies a well-formed file to word (2 or 3) and returns true; anything else leaves it alone.
bool readPreference (const juce::File& file, std::atomic<int>& word);

// Replaces file with "1\n" or "0\n" through a temporary file beside it, so the old file stays
// whole when anything fails. Returns false when the file was left as it was.
bool writePreference (const juce::File& file, bool enabled);

// The SHORTCUTS button: stores the choice, writes the file and updates the other open editors
// of the same product and format (none under Standalone, which has no subscriptions).
void setShortcutsEnabled (ZorvathAudioProcessor& processor, bool enabled);
} // namespace zixUiShortcuts
