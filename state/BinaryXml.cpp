#include "state/BinaryXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cctype>
#include <cstring>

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

// A hexadecimal character reference not closed by ';': JUCE's parser steps over whatever ends
// it, the end of the text included, and reads on past it. Ours never write one.
bool holdsUnclosedHexReference (const char* text, std::size_t length)
{
    for (std::size_t pos = 0; pos + 2 < length; ++pos)
    {
        if (text[pos] != '&' || text[pos + 1] != '#' || (text[pos + 2] != 'x' && text[pos + 2] != 'X'))
            continue;

        auto end = pos + 3;
        while (end < length && std::isxdigit (static_cast<unsigned char> (text[end])) != 0)
            ++end;
        if (end >= length || text[end] != ';')
            return true;
    }
    return false;
}

// The characters of text as JUCE's parser decodes them, written out as well-formed UTF-8.
// JUCE's own conversions cannot be used: on malformed UTF-8 they count one length and copy
// another, and write past the end of their buffer.
juce::String decodedAsParserSeesIt (const juce::String& text)
{
    juce::MemoryOutputStream out;
    for (auto p = text.getCharPointer();;)
    {
        const auto c = p.getAndAdvance();
        if (c == 0)
            break;
        out.appendUTF8Char (c);
    }
    return out.toUTF8();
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
           !holdsUnclosedHexReference (text, length) && countOf ('<', text, length) <= maxMarkupCount &&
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
    if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > (std::size_t)std::numeric_limits<int>::max())
        return {};
    if (juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    // The length as JUCE's getXmlFromBinary reads it.
    const auto declaredLength = (int)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (declaredLength <= 0)
        return {};

    const auto textBytes = juce::jmin (declaredLength, (int)sizeInBytes - 8);
    return readText (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, textBytes));
}

std::unique_ptr<juce::XmlElement> read (const juce::MemoryBlock& block)
{
    return read (block.getData(), block.getSize());
}

std::unique_ptr<juce::XmlElement> readText (const juce::String& text)
{
    // Re-encoded from the decoded characters, so the screen sees the very characters the parser
    // will: JUCE's decoder accepts overlong forms, in which a '<' need not look like one.
    const auto canonical = decodedAsParserSeesIt (text);
    if (!isSafeToParse (canonical.toRawUTF8(), canonical.getNumBytesAsUTF8()))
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
