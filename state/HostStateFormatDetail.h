#pragma once

#include <juce_core/juce_core.h>

// Pieces of the host state format that tests check on their own.
namespace HostStateFormat::Detail
{
// JUCE's base-64 text of a memory block, decoded only when its byte count is plain digits and no
// larger than its text can carry: JUCE sizes its buffer from that count before looking at the
// data, so a negative or huge count would throw or allocate gigabytes.
bool decodeBase64Block (const juce::String& text, juce::MemoryBlock& out);

// The "uiShortcutsEnabled" and "bassResoPostDrive" attributes: absent means on, otherwise the
// leading integer of the text (none reads as 0) decides.
bool readSwitchAttribute (const juce::XmlElement& element, const juce::String& name);

// Removes the preset-key attributes of the state's UI element that hold placeholder. False when
// placeholder stands anywhere else: only a key may be lost.
bool dropMarkedPresetKeys (juce::XmlElement& root, juce::juce_wchar placeholder);
} // namespace HostStateFormat::Detail
