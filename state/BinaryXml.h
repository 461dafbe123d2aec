#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// JUCE's binary XML form (a magic number, the text length, then UTF-8 text), as the host
// state and the slot blocks store it. Reading never throws and refuses documents nested deeper
// than any state of ours, because JUCE's parser and tree conversions recurse per level and a
// hostile block could otherwise exhaust the host thread's stack.
namespace BinaryXml
{
inline constexpr int maxNestingDepth = 32;

std::unique_ptr<juce::XmlElement> read (const void* data, std::size_t sizeInBytes);
std::unique_ptr<juce::XmlElement> read (const juce::MemoryBlock& block);
juce::MemoryBlock write (const juce::XmlElement& xml);

// The deepest element nesting in an XML text, counted without parsing it; stops counting once
// it passes limit. Attribute values, comments, processing instructions and CDATA are skipped.
int nestingDepth (const char* text, std::size_t length, int limit);
} // namespace BinaryXml
