#include "state/BinaryXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <vector>

namespace
{
constexpr juce::uint32 magicXmlNumber = 0x21324356; // JUCE's copyXmlToBinary marker

bool startsWith (const char* text, std::size_t length, std::size_t pos, const char* prefix)
{
    const auto prefixLength = std::strlen (prefix);
    return pos + prefixLength <= length && std::memcmp (text + pos, prefix, prefixLength) == 0;
}

// Index just past the first occurrence of terminator at or after pos, or length.
std::size_t skipPast (const char* text, std::size_t length, std::size_t pos, const char* terminator)
{
    for (; pos < length; ++pos)
        if (startsWith (text, length, pos, terminator))
            return pos + std::strlen (terminator);
    return length;
}

// Index just past the '>' that ends a tag opened at pos, honouring quoted attribute values.
// selfClosing tells whether it ended with "/>".
std::size_t skipTag (const char* text, std::size_t length, std::size_t pos, bool& selfClosing)
{
    char quote = 0;
    char previous = 0;
    for (; pos < length; ++pos)
    {
        const char c = text[pos];
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            selfClosing = previous == '/';
            return pos + 1;
        }
        previous = c;
    }
    selfClosing = false;
    return length;
}

// A "<!" that opens neither a comment nor a CDATA section: a document type, entity or other
// declaration. Looked for everywhere, quoted values and comments included, so that no quirk of
// where the parser looks for one can bring a declaration into play.
bool holdsMarkupDeclaration (const char* text, std::size_t length)
{
    for (std::size_t pos = 0; pos + 1 < length; ++pos)
        if (text[pos] == '<' && text[pos + 1] == '!' && !startsWith (text, length, pos, "<!--") &&
            !startsWith (text, length, pos, "<![CDATA["))
            return true;
    return false;
}

// A processing instruction inside an element: JUCE's parser skips it as white space, then rolls
// back to read the text behind it as content, meets it again and never ends. Ours only ever
// stand before the root element (the XML declaration).
bool holdsProcessingInstructionAfterRoot (const char* text, std::size_t length)
{
    std::size_t pos = 0;
    for (;;)
    {
        while (pos < length && text[pos] != '<')
            ++pos;
        if (startsWith (text, length, pos, "<?"))
            pos = skipPast (text, length, pos + 2, "?>");
        else if (startsWith (text, length, pos, "<!--"))
            pos = skipPast (text, length, pos + 4, "-->");
        else
            break;
    }

    for (; pos + 1 < length; ++pos)
        if (text[pos] == '<' && text[pos + 1] == '?')
            return true;
    return false;
}

constexpr juce::uint64 lastCodePoint = 0x10FFFF;

// Whether a code point is a Unicode character: not zero, not a surrogate, not beyond U+10FFFF.
bool namesACharacter (juce::uint64 value)
{
    return value != 0 && value <= lastCodePoint && (value < 0xD800 || value > 0xDFFF);
}

struct CharacterReference
{
    std::size_t start, end; // "&#" up to just past its ';' (past its digits when not closed)
    juce::uint64 value;     // held at lastCodePoint + 1 once past it
    bool closed;            // digits closed by ';'
};

// The reference that starts with "&#" at pos: its digits, decimal or hexadecimal, as far as they go.
CharacterReference readReferenceAt (const char* text, std::size_t length, std::size_t pos)
{
    auto digit = pos + 2;
    const auto hex = digit < length && (text[digit] == 'x' || text[digit] == 'X');
    if (hex)
        ++digit;

    juce::uint64 value = 0;
    auto end = digit;
    for (; end < length; ++end)
    {
        const auto c = static_cast<unsigned char> (text[end]);
        if (hex ? std::isxdigit (c) == 0 : std::isdigit (c) == 0)
            break;
        value = juce::jmin (lastCodePoint + 1,
                            value * (hex ? 16u : 10u) +
                                static_cast<juce::uint64> (juce::CharacterFunctions::getHexDigitValue (c)));
    }

    const auto closed = end > digit && end < length && text[end] == ';';
    return {pos, closed ? end + 1 : end, value, closed};
}

bool startsReference (const char* text, std::size_t pos)
{
    return text[pos] == '&' && text[pos + 1] == '#';
}

// A numeric character reference that is not digits closed by ';', or that names no character.
// JUCE's parser steps over whatever ends a hexadecimal one, the end of the text included, and
// reads on past it; it takes any character as a decimal digit until ';'; and it keeps whatever
// number it read, so a value beyond Unicode (or a surrogate) becomes a character its own UTF-8
// strings cannot hold, and a later substring writes past its buffer. Ours write only references
// to real characters, in either form.
bool holdsMalformedCharacterReference (const char* text, std::size_t length)
{
    for (std::size_t pos = 0; pos + 1 < length; ++pos)
    {
        if (!startsReference (text, pos))
            continue;

        const auto reference = readReferenceAt (text, length, pos);
        if (!reference.closed || !namesACharacter (reference.value))
            return true;
    }
    return false;
}

// The characters of text as JUCE's parser decodes them, written out as well-formed UTF-8; false
// when a decoded value names no character. JUCE's own conversions cannot be used: on malformed
// UTF-8 they count one length and copy another, and write past the end of their buffer. Its
// decoder also turns a malformed sequence into a value beyond Unicode or a surrogate, which the
// tree keeps and writes back as a character reference that no reader accepts.
bool decodeAsParserSeesIt (const juce::String& text, juce::String& decoded)
{
    juce::MemoryOutputStream out;
    for (auto p = text.getCharPointer();;)
    {
        const auto c = p.getAndAdvance();
        if (c == 0)
            break;
        if (!namesACharacter (static_cast<juce::uint64> (c)))
            return false;
        out.appendUTF8Char (c);
    }
    decoded = out.toUTF8();
    return true;
}

// The numeric character references of text that are digits closed by ';'.
std::vector<CharacterReference> closedReferences (const char* text, std::size_t length)
{
    std::vector<CharacterReference> found;
    for (std::size_t pos = 0; pos + 1 < length; ++pos)
    {
        if (!startsReference (text, pos))
            continue;

        if (const auto reference = readReferenceAt (text, length, pos); reference.closed)
            found.push_back (reference);
    }
    return found;
}

// A private-use character that text neither holds nor names by a reference; 0 when none is left.
juce::juce_wchar unusedPrivateCharacter (const juce::String& text,
                                         const std::vector<CharacterReference>& references)
{
    std::set<juce::uint64> used;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        used.insert (static_cast<juce::uint64> (p.getAndAdvance()));
    for (const auto& reference : references)
        used.insert (reference.value);

    for (juce::juce_wchar c = 0xE000; c <= 0xF8FF; ++c)
        if (used.count (static_cast<juce::uint64> (c)) == 0)
            return c;
    return 0;
}

// The text of JUCE's binary XML form, as JUCE's getXmlFromBinary reads it; false when it is not one.
bool binaryXmlText (const void* data, std::size_t sizeInBytes, juce::String& text)
{
    if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > (std::size_t)std::numeric_limits<int>::max())
        return false;
    if (juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return false;

    const auto declaredLength = (int)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (declaredLength <= 0)
        return false;

    const auto textBytes = juce::jmin (declaredLength, (int)sizeInBytes - 8);
    text = juce::String::fromUTF8 (static_cast<const char*> (data) + 8, textBytes);
    return true;
}

std::size_t countOf (char wanted, const char* text, std::size_t length)
{
    return static_cast<std::size_t> (std::count (text, text + length, wanted));
}

std::unique_ptr<juce::XmlElement> parseScreened (const juce::String& text)
{
    try
    {
        return juce::parseXML (text);
    }
    catch (...)
    {
        return {};
    }
}
} // namespace

namespace BinaryXml
{
bool isSafeToParse (const char* text, std::size_t length)
{
    return !holdsMarkupDeclaration (text, length) && !holdsProcessingInstructionAfterRoot (text, length) &&
           !holdsMalformedCharacterReference (text, length) &&
           countOf ('<', text, length) <= maxMarkupCount &&
           nestingDepth (text, length, maxNestingDepth) <= maxNestingDepth;
}

int nestingDepth (const char* text, std::size_t length, int limit)
{
    int depth = 0;
    int deepest = 0;
    std::size_t pos = 0;

    while (pos < length && deepest <= limit)
    {
        if (text[pos] != '<')
        {
            ++pos;
            continue;
        }

        if (startsWith (text, length, pos, "<!--"))
        {
            pos = skipPast (text, length, pos + 4, "-->");
        }
        else if (startsWith (text, length, pos, "<![CDATA["))
        {
            pos = skipPast (text, length, pos + 9, "]]>");
        }
        else if (startsWith (text, length, pos, "<?"))
        {
            pos = skipPast (text, length, pos + 2, "?>"); // where JUCE's parser ends it
        }
        else if (startsWith (text, length, pos, "<!"))
        {
            pos = skipPast (text, length, pos + 2, ">");
        }
        else if (startsWith (text, length, pos, "</"))
        {
            pos = skipPast (text, length, pos + 2, ">");
            depth = juce::jmax (0, depth - 1);
        }
        else
        {
            bool selfClosing = false;
            pos = skipTag (text, length, pos + 1, selfClosing);
            if (!selfClosing)
                deepest = juce::jmax (deepest, ++depth);
            else
                deepest = juce::jmax (deepest, depth + 1);
        }
    }
    return deepest;
}

std::unique_ptr<juce::XmlElement> read (const void* data, std::size_t sizeInBytes)
{
    juce::String text;
    return binaryXmlText (data, sizeInBytes, text) ? readText (text) : nullptr;
}

MarkedRead readMarkingUnnamedReferences (const void* data, std::size_t sizeInBytes)
{
    juce::String text, canonical;
    if (!binaryXmlText (data, sizeInBytes, text) || !decodeAsParserSeesIt (text, canonical))
        return {};

    const auto* raw = canonical.toRawUTF8();
    const auto length = canonical.getNumBytesAsUTF8();
    const auto references = closedReferences (raw, length);
    const auto placeholder = unusedPrivateCharacter (canonical, references);
    if (placeholder == 0)
        return {};

    juce::MemoryOutputStream marked;
    std::size_t copied = 0;
    bool anyMarked = false;
    for (const auto& reference : references)
    {
        if (namesACharacter (reference.value))
            continue;
        marked.write (raw + copied, reference.start - copied);
        marked.appendUTF8Char (placeholder);
        copied = reference.end;
        anyMarked = true;
    }
    if (!anyMarked)
        return {}; // nothing to mark: read() decides alone
    marked.write (raw + copied, length - copied);

    const auto markedText = marked.toUTF8();
    if (!isSafeToParse (markedText.toRawUTF8(), markedText.getNumBytesAsUTF8()))
        return {};

    MarkedRead result;
    result.xml = parseScreened (markedText);
    result.placeholder = result.xml != nullptr ? placeholder : 0;
    return result;
}

juce::String withCharactersOnly (const juce::String& text)
{
    constexpr juce::juce_wchar replacement = 0xFFFD;
    const auto isHigh = [] (juce::juce_wchar c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto isLow = [] (juce::juce_wchar c) { return c >= 0xDC00 && c <= 0xDFFF; };

    juce::MemoryOutputStream out;
    bool changed = false;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (isHigh (c) && isLow (*p))
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (p.getAndAdvance() - 0xDC00);
            changed = true;
        }
        else if (!namesACharacter (static_cast<juce::uint64> (c)))
        {
            c = replacement;
            changed = true;
        }
        out.appendUTF8Char (c);
    }
    return changed ? out.toUTF8() : text;
}

std::unique_ptr<juce::XmlElement> read (const juce::MemoryBlock& block)
{
    return read (block.getData(), block.getSize());
}

std::unique_ptr<juce::XmlElement> readText (const juce::String& text)
{
    // Re-encoded from the decoded characters, so the screen sees the very characters the parser
    // will: JUCE's decoder accepts overlong forms, in which a '<' need not look like one.
    juce::String canonical;
    if (!decodeAsParserSeesIt (text, canonical) ||
        !isSafeToParse (canonical.toRawUTF8(), canonical.getNumBytesAsUTF8()))
        return {};
    return parseScreened (canonical);
}

juce::MemoryBlock write (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}
} // namespace BinaryXml
