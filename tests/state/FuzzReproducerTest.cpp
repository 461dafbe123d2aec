// Inputs that coverage-guided fuzzing (fuzz/) found to hang, crash or lose a slot, kept as
// fixtures and replayed through the same entry points, with the smaller cases they stand for.
#include "state/BinaryXml.h"
#include "state/SlotXmlChecks.h"

#include "StateTestSupport.h"
#include "common/ScopedDeadline.h"

namespace
{
using namespace StateTest;

juce::File fixture (const char* name)
{
    return juce::File (ZORVATH_STATE_FIXTURES_DIR).getChildFile (name);
}

juce::MemoryBlock fixtureData (const char* name)
{
    juce::MemoryBlock data;
    if (!fixture (name).loadFileAsData (data))
        ADD_FAILURE() << "missing fixture " << name;
    return data;
}

// JUCE's parser skips a processing instruction inside an element as white space, rolls back to
// read the text behind it and meets it again, for ever.
TEST (BinaryXmlScreenTest, RefusesProcessingInstructionsOnceTheRootHasBegun)
{
    struct Case
    {
        const char* text;
        bool safe;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<a><b/></a>", true},
        {"<!-- note --><?xml version=\"1.0\"?><?other?> <a/>", true},
        {"<a><?pi?>text</a>", false},
        {"<a>text<?xml version=\"1.0\"?>more</a>", false},
        {"<a><b c=\"<?\"/></a>", false},
        {"<a/><?pi?>", false},
    };
    for (const auto& c : cases)
    {
        const ScopedDeadline deadline (std::chrono::seconds (20), std::string ("reading ") + c.text);
        EXPECT_EQ (BinaryXml::isSafeToParse (c.text, std::strlen (c.text)), c.safe) << c.text;
        EXPECT_EQ (BinaryXml::readText (c.text) != nullptr, c.safe) << c.text;
    }
}

// Malformed UTF-8 made JUCE's own conversion count one length and write another, past the end
// of its buffer, and its parser read past the end of the text (seen under the address
// sanitizer); the text is still read as the parser sees it.
TEST (BinaryXmlScreenTest, MalformedUtf8IsReadWithoutOverrunningABuffer)
{
    const char malformed[] = "<a b=\"\xF4\x80\x80\x80\x81\x81\x81\x81\x81\x81\x81\x81\"/>";
    const auto xml = BinaryXml::readText (juce::String::fromUTF8 (malformed, (int)std::strlen (malformed)));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("b").length(), 9);

    // A lead byte promising more bytes than the text holds: JUCE's parser would step over the end.
    const char cut[] = "<a>text\xF4";
    EXPECT_EQ (BinaryXml::readText (juce::String::fromUTF8 (cut, (int)std::strlen (cut))), nullptr);

    const auto accented = BinaryXml::readText (juce::String::fromUTF8 ("<a b=\"\xC3\xA9t\xC3\xA9\"/>"));
    ASSERT_NE (accented, nullptr);
    EXPECT_EQ (accented->getStringAttribute ("b"),
               juce::String (juce::CharPointer_UTF8 ("\xC3\xA9t\xC3\xA9")));
}

class FuzzReproducerTest : public ::testing::Test
{
protected:
    void restore (const juce::MemoryBlock& state)
    {
        target.setStateInformation (state.getData(), (int)state.getSize());
    }

    void requireParametersInRange()
    {
        for (auto* p : target.getParameters())
            ASSERT_TRUE (std::isfinite (p->getValue()) && p->getValue() >= 0.0f && p->getValue() <= 1.0f);
    }

    ZorvathAudioProcessor target;
};

TEST_F (FuzzReproducerTest, HostStateWithAProcessingInstructionInASlotIsIgnoredAtOnce)
{
    const auto before = hostState (target);
    {
        const ScopedDeadline deadline (std::chrono::seconds (20), "restoring the host state");
        restore (fixtureData ("host-state-processing-instruction-in-slot.bin"));
    }
    EXPECT_EQ (hostState (target), before);
}

TEST_F (FuzzReproducerTest, HostStateWithMalformedUtf8InASlotRestoresSafely)
{
    restore (fixtureData ("host-state-malformed-utf8.bin"));
    requireParametersInRange();
    for (int slot = 0; slot < 2; ++slot)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (target.getStateSlotBlock (slot, block));
    }
}

// A slot's base-64 text with a negative byte count: JUCE's decoder would size its buffer from
// it (the fuzzer's own mutator did, and asked for 2^64 bytes). The slot is refused and the state
// restores with the other slot in its place, as a state that reopens unchanged.
TEST_F (FuzzReproducerTest, HostStateWithANegativeBlockSizeRestoresSafely)
{
    restore (fixtureData ("host-state-negative-block-size.bin"));
    requireParametersInRange();
    for (int slot = 0; slot < 2; ++slot)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (target.getStateSlotBlock (slot, block));
    }

    const auto saved = hostState (target);
    restore (saved);
    EXPECT_EQ (hostState (target), saved);
}

TEST_F (FuzzReproducerTest, PresetWithAProcessingInstructionInAnElementIsRefusedAtOnce)
{
    const auto file = target.presetStore->getPresetsRoot().getChildFile ("User/Reproducer.zix");
    ASSERT_TRUE (fixture ("preset-processing-instruction-in-element.zix").copyFileTo (file));
    const auto before = hostState (target);
    {
        const ScopedDeadline deadline (std::chrono::seconds (20), "loading the preset");
        EXPECT_FALSE (loadPresetFile (*target.presetStore, file));
    }
    EXPECT_EQ (hostState (target), before);
}

// A pasted block with an element a restored host state refuses used to be stored and applied;
// the project then reopened with that slot replaced by a copy of the other one.
TEST_F (FuzzReproducerTest, PastedBlockWithAForeignElementIsRefused)
{
    const auto before = hostState (target);
    EXPECT_FALSE (target.storeStateSlotBlock (0, fixtureData ("slot-block-foreign-element.bin")));
    EXPECT_EQ (hostState (target), before);
}

TEST_F (FuzzReproducerTest, EveryStoredBlockSurvivesSavingAndReopeningTheProject)
{
    const char* blocks[] = {
        R"(<zorvathParams><PARAM id="big" value="42"/></zorvathParams>)",
        R"(<zorvathParams><PARAM id="inputGain" value="1e3"/><PARAM id="bypassOn" value="1"/></zorvathParams>)",
        R"(<zorvathParams><PARAM id="clipMode" value="1.4"/><PARAM id="clipMode" value="1.4"/></zorvathParams>)",
    };
    // A project saved once and reopened: from then on every save reopens as it was.
    restore (hostState (target));

    for (const auto* xml : blocks)
    {
        for (int slot = 0; slot < 2; ++slot)
        {
            ASSERT_TRUE (target.storeStateSlotBlock (slot, blockFromXml (xml))) << xml;
            const auto saved = hostState (target);

            ZorvathAudioProcessor reopened;
            reopened.setStateInformation (saved.getData(), (int)saved.getSize());
            EXPECT_EQ (hostState (reopened), saved) << xml << " in slot " << slot;
        }
    }
}
// JUCE's number reader overflowed an int on a long exponent (undefined behaviour, which in
// practice could read an infinite value as a finite one).
TEST (BinaryXmlScreenTest, LongExponentsReadAsZeroOrInfinity)
{
    struct Case
    {
        const char* text;
        bool accepted;
        double value;
    };
    const Case cases[] = {
        {"11e99989923095703", false, 0.0},     {"1e-99999999999", true, 0.0},
        {"0e99999999999", false, 0.0}, // as JUCE reads 0e400: infinite
        {"5e0000000000000000001", true, 50.0}, {"-2.5E+00003", true, -2500.0},
    };
    for (const auto& c : cases)
    {
        double value = -1.0;
        EXPECT_EQ (parseBaselineNumber (c.text, value), c.accepted) << c.text;
        if (c.accepted)
        {
            EXPECT_EQ (value, c.value) << c.text;
        }
    }
}

TEST_F (FuzzReproducerTest, PastedBlockWithALongExponentIsRefused)
{
    const auto before = hostState (target);
    EXPECT_FALSE (target.storeStateSlotBlock (1, fixtureData ("slot-block-long-exponent.bin")));
    EXPECT_EQ (hostState (target), before);
}
// JUCE's parser steps over whatever ends a hexadecimal character reference, even the end of the
// text, and reads past its buffer (seen under the address sanitizer); it reads any character as a
// decimal digit; and it keeps numbers that name no character, whose UTF-8 form its own strings
// then mismeasure. Only references to real characters, closed by ';', pass.
TEST (BinaryXmlScreenTest, RefusesCharacterReferencesThatNameNoCharacter)
{
    struct Case
    {
        const char* text;
        bool safe;
    };
    const Case cases[] = {
        {"<a b=\"&#x41;&#65;\"/>", true},
        {"<a b=\"&#10;&#13;&#9;&#x10FFFF;&#1114111;&#xD7FF;&#0065;\"/>", true},
        {"<a b=\"1&#x847", false},
        {"<a>&#x41</a>", false},
        {"<a>&#X</a>", false},
        {"<a>&#&#0iHw</a>", false},
        {"<a>&#65</a>", false},
        {"<a>&#;</a>", false},
        {"<a>&#6a;</a>", false},
        {"<a>&#0;</a>", false},
        {"<a>&#x0;</a>", false},
        {"<a>&#x110000;</a>", false},
        {"<a>&#1114112;</a>", false},
        {"<a>&#xD800;</a>", false},
        {"<a>&#57343;</a>", false},
        {"<a>&#xFFFFFFFF;</a>", false},
        {"<a>&#99999999999999999999;</a>", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (BinaryXml::isSafeToParse (c.text, std::strlen (c.text)), c.safe) << c.text;
        EXPECT_EQ (BinaryXml::readText (c.text) != nullptr, c.safe) << c.text;
    }
}

// A host state with a broken decimal reference in a slot's text: JUCE's parser read it as a
// number beyond Unicode, and decoding the slot then wrote past a string's buffer. The state is
// refused as a whole and nothing changes.
TEST_F (FuzzReproducerTest, HostStateWithABrokenDecimalReferenceIsIgnored)
{
    const auto before = hostState (target);
    restore (fixtureData ("host-state-malformed-decimal-reference.bin"));
    EXPECT_EQ (hostState (target), before);
}

TEST_F (FuzzReproducerTest, PastedBlockEndingInsideAHexReferenceIsRefused)
{
    const auto before = hostState (target);
    EXPECT_FALSE (target.storeStateSlotBlock (1, fixtureData ("slot-block-unclosed-hex-reference.bin")));
    EXPECT_EQ (hostState (target), before);
}
// A repeated "value" attribute: the checks read the first, the stored block kept the last, so an
// unchecked value (here out of range) reached the slot and changed on the next restore.
TEST_F (FuzzReproducerTest, RepeatedAttributesAreRefusedWhereverTheyStand)
{
    const auto before = hostState (target);
    EXPECT_FALSE (target.storeStateSlotBlock (1, fixtureData ("slot-block-repeated-attribute.bin")));
    EXPECT_FALSE (target.storeStateSlotBlock (
        1, blockFromXml (R"(<zorvathParams><PARAM id="big" value="1" value="nan"/></zorvathParams>)")));
    EXPECT_EQ (hostState (target), before);

    const auto file = target.presetStore->getPresetsRoot().getChildFile ("User/Repeated.zix");
    ASSERT_TRUE (file.replaceWithText (
        R"(<zorvathPreset a="1" a="2"><STATE><zorvathParams><PARAM id="big" value="1"/></zorvathParams></STATE></zorvathPreset>)"));
    EXPECT_FALSE (loadPresetFile (*target.presetStore, file));
}

// Malformed UTF-8 that JUCE's decoder turns into a value beyond Unicode or a surrogate: the tree
// kept it, the stored block wrote it back as a character reference that names no character, and
// the slot no longer read back (the pasted slot, and a project saved with it, were lost). Such
// text is refused wherever it stands, like the reference itself.
TEST (BinaryXmlScreenTest, RefusesUtf8ThatDecodesToNoCharacter)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"<a b=\"\xF4\x8F\xBF\xBF\"/>", true},  // U+10FFFF, the last character
        {"<a b=\"\xED\x9F\xBF\"/>", true},       // U+D7FF, just below the surrogates
        {"<a b=\"\xF4\x90\x80\x80\"/>", false}, // beyond U+10FFFF
        {"<a b=\"\xFF\xAD\xAD\xAD\"/>", false}, // a lead byte UTF-8 does not have
        {"<a b=\"\xED\xA0\x80\"/>", false},      // a surrogate
        {"<a>\xED\xBF\xBF</a>", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (BinaryXml::readText (juce::String::fromUTF8 (c.text, (int)std::strlen (c.text))) != nullptr,
                   c.accepted)
            << c.text;
}

TEST_F (FuzzReproducerTest, PastedBlockWithACodePointBeyondUnicodeIsRefused)
{
    const auto before = hostState (target);
    EXPECT_FALSE (target.storeStateSlotBlock (1, fixtureData ("slot-block-code-point-beyond-unicode.bin")));
    EXPECT_EQ (hostState (target), before);
}
} // namespace
