#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// JUCE's binary XML form (a magic number, the text length, then UTF-8 text), as the host
// state and the slot blocks store it, and the one screen every XML text passes before JUCE's
// parser sees it: host state, slot blocks, the state clipboard and preset files alike. Reading
// never throws. The screen refuses a document type declaration, whose entities JUCE expands
// without a limit (a few nested entities freeze the host), and documents nested deeper than any
// of ours, because JUCE's parser and tree conversions recurse per level and a hostile text
// could otherwise exhaust the host thread's stack.
namespace BinaryXml
{
inline constexpr int maxNestingDepth = 32;

// Our documents hold a few dozen tags; far more is not ours. Every level of nesting costs the
// parser a '<', so this bounds its recursion whatever the scan makes of the structure.
inline constexpr int maxMarkupCount = 256;

std::unique_ptr<juce::XmlElement> read (const void* data, std::size_t sizeInBytes);
std::unique_ptr<juce::XmlElement> read (const juce::MemoryBlock& block);
juce::MemoryBlock write (const juce::XmlElement& xml);

// A whole XML document as text, such as a preset file, under the same screen. Text whose UTF-8
// decodes to something that is not a Unicode character (a surrogate, a value beyond U+10FFFF)
// is refused too.
std::unique_ptr<juce::XmlElement> readText (const juce::String& text);

// A document that read() refuses only because some numeric character references, written as
// digits closed by ';', name no character: read with each of those replaced by placeholder, a
// private-use character that the text holds nowhere else. xml is null for a text that read()
// accepts, or that has any other fault.
struct MarkedRead
{
    std::unique_ptr<juce::XmlElement> xml;
    juce::juce_wchar placeholder = 0;
};
MarkedRead readMarkingUnnamedReferences (const void* data, std::size_t sizeInBytes);

// text with everything that names no Unicode character replaced: a pair of encoded surrogates
// (CESU-8, as some sync tools write file names) by the character it stands for, anything else by
// U+FFFD. The result survives being written as XML and read back through the screen.
juce::String withCharactersOnly (const juce::String& text);

// Whether a text (UTF-8) may be handed to JUCE's parser: no markup declaration other than
// comments and CDATA anywhere, no processing instruction after the root element has begun, no
// hexadecimal character reference without its ';', at most maxMarkupCount '<' and nested at
// most maxNestingDepth.
bool isSafeToParse (const char* text, std::size_t length);

// The deepest element nesting in an XML text, counted without parsing it; stops counting once
// it passes limit. Attribute values, comments, processing instructions and CDATA are skipped.
int nestingDepth (const char* text, std::size_t length, int limit);
} // namespace BinaryXml
