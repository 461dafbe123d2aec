/*
 * Tests the host-state format helpers and the BinaryXml screen on their own, without a processor.
 * Slot blocks are decoded by decodeBase64Block only when their "count.payload" text is well formed
 * and the count fits the payload, and a refused decode leaves its output as it was. Switch
 * attributes, nine-decimal baselines and the XML written by createXml are compared against exact
 * text. The BinaryXml tests pass texts and hand-built binary blocks through read, readText,
 * isSafeToParse and nestingDepth, showing that deep nesting, markup declarations and too much
 * markup are refused before JUCE's parser sees them.
 */
#include "state/BinaryXml.h"
#include "state/HostStateFormat.h"
#include "state/HostStateFormatDetail.h"

#include <gtest/gtest.h>

namespace
{
using HostStateFormat::Detail::decodeBase64Block;

TEST (HostStateFormatTest, Base64BlocksAreDecodedOnlyWhenTheirCountFitsTheText)
{
    juce::MemoryBlock original;
    for (int i = 0; i < 40; ++i)
        original.append ("zorvath", 7);
    // toBase64Encoding writes the byte count, a dot and then the characters: 40 copies of 7 bytes
    // give 280 bytes, so the text starts "280.".
    const auto good = original.toBase64Encoding();
    // The characters after the first dot; the cases below put their own counts in front of them.
    const auto payload = good.fromFirstOccurrenceOf (".", false, false);

    struct Case
    {
        const char* what;
        juce::String text;
        bool accepted;
    };
    // "count one past the text" takes payload.length() * 6 / 8, the whole bytes the characters can
    // carry, and adds one; with 280 bytes the count becomes 281, just too large.
    const Case cases[] = {
        { "a block as written", good, true },
        { "surrounded by blanks", "\n  " + good + "  \n", true },
        { "an empty block", "0.", true },
        { "negative count", "-5." + payload, false },
        { "count beyond an int", "99999999999." + payload, false },
        { "count larger than the text", "4294967295." + payload, false },
        { "count one past the text", juce::String (payload.length() * 6 / 8 + 1) + "." + payload, false },
        { "cut text", good.dropLastCharacters (good.length() / 2), false },
        { "count with a sign", "+280." + payload, false },
        { "count with a blank", "28 0." + payload, false },
        { "no count", "." + payload, false },
        { "no dot", "280", false },
        { "foreign characters", "3.AB*", false },
        { "empty text", "", false },
    };

    for (const auto& c : cases)
    {
        // Starts as "keep" so each refused case can show that decodeBase64Block leaves its output
        // unchanged rather than clearing or partly filling it.
        juce::MemoryBlock out ("keep", 4);
        EXPECT_EQ (decodeBase64Block (c.text, out), c.accepted) << c.what;
        if (! c.accepted)
        {
            EXPECT_EQ (out, juce::MemoryBlock ("keep", 4)) << c.what;
        }
    }

    // Only the well-formed block is checked for content: the decoded bytes must equal the 280 that
    // were encoded.
    juce::MemoryBlock decoded;
    ASSERT_TRUE (decodeBase64Block (good, decoded));
    EXPECT_EQ (decoded, original);
}

TEST (HostStateFormatTest, SwitchAttributesReadLikeAtoiAndDefaultToOn)
{
    struct Case
    {
        const char* value; // nullptr: attribute absent
        bool on;
    };
    // Reading is atoi-like: an absent attribute is on, "abc" and "" read as 0 and are off, " 2x"
    // reads 2, and an overflowing digit string or "-1" is nonzero, so all three are on.
    const Case cases[] = { { nullptr, true }, { "1", true },  { "0", false },         { "abc", false },
                           { "", false },     { " 2x", true }, { "99999999999999999999", true }, { "-1", true } };

    for (const auto& c : cases)
    {
        juce::XmlElement element ("zorvathState");
        if (c.value != nullptr)
            element.setAttribute ("uiShortcutsEnabled", c.value);
        EXPECT_EQ (HostStateFormat::Detail::readSwitchAttribute (element, "uiShortcutsEnabled"), c.on)
            << (c.value != nullptr ? c.value : "(absent)");
    }
}

TEST (HostStateFormatTest, FormatBaselineWritesNineDecimals)
{
    HostStateFormat::Baseline baseline {};
    baseline[0] = 0.5f;
    baseline[16] = 1.0f;
    const auto text = formatBaseline (baseline);

    // Split on commas alone, the text must give exactly 17 fields with nine decimals each and no
    // spaces, so 0.5 comes out as "0.500000000" and untouched entries as zeros.
    const auto fields = juce::StringArray::fromTokens (text, ",", "");
    ASSERT_EQ (fields.size(), 17);
    EXPECT_EQ (fields[0], "0.500000000");
    EXPECT_EQ (fields[1], "0.000000000");
    EXPECT_EQ (fields[16], "1.000000000");
    EXPECT_FALSE (text.containsChar (' '));
}

TEST (HostStateFormatTest, CreateXmlWritesTheDocumentedLayout)
{
    // Only these fields are set; slot B's key is left at the record's default, and the expected
    // text shows it written as "Factory/Default".
    HostStateFormat::Record record;
    record.isStateA = false;
    record.shortcutsOn = false;
    record.bypass = true;
    record.slots[0].presetKey = "User/Alpha";
    record.slots[1].dirty = true;
    record.slots[1].hasBaseline = true;

    const auto xml = HostStateFormat::createXml (record);
    // Comparing the whole single-line document pins attribute order, each key written twice (as
    // presetXPath and presetX) and both empty slot blocks as "0."; baselines use formatBaseline's
    // own text so only the layout is tested.
    EXPECT_EQ (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               juce::String (R"(<zorvathState isStateA="0" uiShortcutsEnabled="0" bassResoPostDrive="1" )"
                             R"(globalBypassOn="1" pluginVersion="1.5.4"><STATE_A>0.</STATE_A><STATE_B>0.</STATE_B>)"
                             R"(<UI presetAPath="User/Alpha" presetBPath="Factory/Default" presetA="User/Alpha" )"
                             R"(presetB="Factory/Default" dirtyA="0" dirtyB="1" hasBaselineA="0" hasBaselineB="1" )"
                             R"(baselineA01=")")
                   + formatBaseline (HostStateFormat::Baseline {}) + R"(" baselineB01=")"
                   + formatBaseline (HostStateFormat::Baseline {}) + R"("/></zorvathState>)");
}

// JUCE's parser and tree conversions recurse once per level: a deeply nested document in a host
// state would exhaust the stack of the host's thread.
TEST (BinaryXmlTest, DeeplyNestedDocumentsAreRefusedUnparsed)
{
    // Each level carries an attribute holding '>', so the depth scan has to treat quoted text as a
    // value and not as the end of a tag.
    const auto nested = [] (int depth)
    {
        return juce::String::repeatedString ("<a x='>'>", depth) + juce::String::repeatedString ("</a>", depth);
    };

    // A document exactly maxNestingDepth deep must still read, so the limit is inclusive.
    for (const int depth : { 1, BinaryXml::maxNestingDepth })
    {
        const auto block = BinaryXml::write (*juce::parseXML (nested (depth)));
        EXPECT_NE (BinaryXml::read (block), nullptr) << depth;
    }

    // The deep block is built by hand, because parseXML would have to recurse through 200000
    // levels to produce it: a header word, the UTF-8 byte count, then the text.
    juce::MemoryOutputStream deep;
    deep.writeInt (0x21324356);
    const auto text = nested (200000);
    deep.writeInt (text.getNumBytesAsUTF8());
    deep << text;
    EXPECT_EQ (BinaryXml::read (deep.getData(), deep.getDataSize()), nullptr);
}

TEST (BinaryXmlTest, NestingDepthSkipsCommentsCdataAndQuotedValues)
{
    struct Case
    {
        const char* text;
        int depth;
    };
    // Depth is the deepest run of open elements: the declaration, comments, CDATA and quoted
    // values add nothing, a self-closing element counts one, and an unclosed "<a>" still counts
    // one.
    const Case cases[] = {
        { "<a/>", 1 },
        { "<a><b/><c><d/></c></a>", 3 },
        { "<?xml version=\"1.0\"?><a b=\"<c><d>\"/>", 1 },
        { "<a><!-- <b><c> --><![CDATA[<b><c>]]></a>", 1 },
        { "<a x='/>'><b/></a>", 2 },
        { "<a>", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (BinaryXml::nestingDepth (c.text, std::strlen (c.text), 100), c.depth) << c.text;
}

TEST (BinaryXmlTest, RefusesMarkupDeclarationsAnywhereButKeepsCommentsAndCdata)
{
    struct Case
    {
        const char* text;
        bool safe;
    };
    // Declarations are refused even inside a comment or an attribute value and in lower case; only
    // the escaped form, which is plain text, passes.
    const Case cases[] = {
        { "<a/>", true },
        { "<?xml version=\"1.0\"?>\n<a><!-- note --><![CDATA[x < y]]></a>", true },
        { "<a b=\"&lt;!DOCTYPE a&gt;\"/>", true }, // escaped, as JUCE writes it
        { "<!DOCTYPE a><a/>", false },
        { "<!doctype a><a/>", false },
        { "<?xml version=\"1.0\"?><!-- c --><!DOCTYPE a [<!ENTITY e \"x\">]><a b=\"&e;\"/>", false },
        { "<a><!ENTITY e \"x\"></a>", false },
        { "<a b=\"<!DOCTYPE a>\"/>", false },
        { "<!-- <!DOCTYPE a> --><a/>", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (BinaryXml::isSafeToParse (c.text, std::strlen (c.text)), c.safe) << c.text;
        EXPECT_EQ (BinaryXml::readText (c.text) != nullptr, c.safe) << c.text;
    }
}

// Texts that JUCE's parser reads differently from a simple scan: each hid a deep nesting from
// the scan while the parser recursed through it and overflowed the stack.
TEST (BinaryXmlTest, ParserQuirksCannotHideNestingFromTheScreen)
{
    const std::string deep = juce::String::repeatedString ("<a>", 200000).toStdString();
    const std::string overlongLess = "\xC0\xBC"; // '<' in two bytes; JUCE's decoder accepts it
    // A byte scan sees no '<' in these pairs, while JUCE's decoder reads each as '<' and so meets
    // 200000 nested elements.
    std::string overlongDeep;
    for (int i = 0; i < 200000; ++i)
        overlongDeep += overlongLess + "a>";

    struct Case
    {
        const char* what;
        std::string text;
    };
    // In the first two cases, a scan that ended the instruction at its first '>' or took the quote
    // inside the comment as opening a value would count the 200000 "<a>" as quoted text.
    const Case cases[] = {
        { "a '>' inside a processing instruction", "<?p > <x \"?> " + deep + "\" >" },
        { "a quote inside a comment inside a tag", "<r <!-- \" --> >" + deep + "\"/>" },
        { "nesting written with overlong '<'", overlongDeep },
    };

    for (const auto& c : cases)
    {
        // Each text is checked both as a binary block, ending in a zero byte, and as text given to
        // readText, so both entry points must refuse it.
        juce::MemoryOutputStream block;
        block.writeInt (0x21324356);
        block.writeInt ((int) c.text.size());
        block.write (c.text.data(), c.text.size());
        block.writeByte (0);

        EXPECT_EQ (BinaryXml::read (block.getData(), block.getDataSize()), nullptr) << c.what;
        EXPECT_EQ (BinaryXml::readText (juce::String::fromUTF8 (c.text.data(), (int) c.text.size())), nullptr)
            << c.what;
    }
}

TEST (BinaryXmlTest, RefusesMoreMarkupThanAnyDocumentOfOursHolds)
{
    const auto siblings = [] (int count)
    { return "<r>" + juce::String::repeatedString ("<p/>", count) + "</r>"; };

    // The two sibling counts differ by one, so this pins exactly where maxMarkupCount starts to
    // refuse.
    EXPECT_NE (BinaryXml::readText (siblings (BinaryXml::maxMarkupCount - 2)), nullptr);
    EXPECT_EQ (BinaryXml::readText (siblings (BinaryXml::maxMarkupCount - 1)), nullptr);
}

TEST (BinaryXmlTest, RefusesBlocksThatAreNotBinaryXml)
{
    // sizeof includes the terminating zero. A null pointer with a nonzero size and an empty block
    // must also give nullptr without reading anything.
    const char notXml[] = "this is not a state block at all";
    EXPECT_EQ (BinaryXml::read (notXml, sizeof (notXml)), nullptr);
    EXPECT_EQ (BinaryXml::read (nullptr, 100), nullptr);
    EXPECT_EQ (BinaryXml::read (juce::MemoryBlock()), nullptr);
}
} // namespace
