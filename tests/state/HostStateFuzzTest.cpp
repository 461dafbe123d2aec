// Thousands of damaged host states: each must be refused without a trace or accepted as a sane
// state, and none may crash or throw.
#include "state/BinaryXml.h"

#include "StateTestSupport.h"

#include <random>

namespace
{
using namespace StateTest;

// source builds a state whose slots differ (slot A keyed "User/Fuzz" with a baseline of 0.3, slot
// B active with its own drive Q); good is that state saved, the undamaged input every mutation
// starts from.
class HostStateFuzzTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setPlain (source, "inputGain", 7.5f);
        source.setSlotInfo (0, "User/Fuzz", true, true, std::vector<float> (17, 0.3f));
        source.switchToStateB();
        setPlain (source, "mainDriveQ", 80.0f);
        source.snapshotStateSlot (1);
        good = hostState (source);
    }

    // Feeds one state to the target; checks it was either refused without any change or
    // accepted into a state whose parameters, slots and keys are all usable.
    void feed (const juce::MemoryBlock& state, const juce::String& what)
    {
        // A refusal is recognised only by the saved state being unchanged; any change counts as
        // acceptance and must then pass every check that follows.
        const auto before = hostState (target);
        EXPECT_NO_THROW (target.setStateInformation (state.getData(), (int) state.getSize())) << what;
        const auto after = hostState (target);
        if (after == before)
        {
            ++refused;
            return;
        }

        ++accepted;
        // An accepted state must leave every parameter finite and normalised, and each slot must
        // give a block, a non-empty key and baseline values within 0 to 1.
        for (auto* p : target.getParameters())
            ASSERT_TRUE (std::isfinite (p->getValue()) && p->getValue() >= 0.0f && p->getValue() <= 1.0f) << what;
        for (int slot = 0; slot < 2; ++slot)
        {
            juce::MemoryBlock block;
            ASSERT_TRUE (target.getStateSlotBlock (slot, block)) << what;
            ASSERT_TRUE (key (target, slot).isNotEmpty()) << what;
            std::vector<float> baseline;
            target.getSlotBaseline (slot, baseline);
            for (const float value : baseline)
                ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << what;
        }
    }

    // The good state as XML text, so cases can edit it by string replacement.
    juce::String xmlText() const { return BinaryXml::read (good)->toString(); }

    juce::MemoryBlock withText (const juce::String& text) const
    {
        juce::MemoryBlock block;
        // Text that still parses goes back as JUCE's binary XML; text that does not is stored as
        // raw bytes, so the processor is handed data it cannot parse.
        if (auto xml = juce::parseXML (text))
            juce::AudioProcessor::copyXmlToBinary (*xml, block);
        else
            block.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return block;
    }

    ZorvathAudioProcessor source;
    ZorvathAudioProcessor target;
    juce::MemoryBlock good;
    int refused = 0;
    int accepted = 0;
};

TEST_F (HostStateFuzzTest, RandomByteDamageAndTruncation)
{
    // A fixed seed makes the same 3000 mutations run every time, so any failure repeats.
    std::mt19937 random (20240611u);
    for (int i = 0; i < 3000; ++i)
    {
        auto state = good;
        auto* bytes = static_cast<unsigned char*> (state.getData());
        // Between 1 and 8 random bytes are overwritten, and in about a third of the runs the block
        // is also cut to a random shorter length, possibly zero.
        const int flips = 1 + (int) (random() % 8);
        for (int f = 0; f < flips; ++f)
            bytes[random() % state.getSize()] = (unsigned char) random();
        if (random() % 3 == 0)
            state.setSize (random() % state.getSize());
        feed (state, "mutation " + juce::String (i));
    }
    EXPECT_GT (refused, 0);
    EXPECT_GT (accepted, 0) << "damage to unread attributes is harmless";
}

TEST_F (HostStateFuzzTest, DamagedSlotTextsCountsRootsAndParams)
{
    const auto text = xmlText();
    // Slot A's base-64 text; the part after its dot is reused below behind forged counts.
    const auto slotA = BinaryXml::read (good)->getChildByName ("STATE_A")->getAllSubText();
    const auto payload = slotA.fromFirstOccurrenceOf (".", false, false);
    const auto paramState = [] (const juce::String& params)
    { return blockFromXml ("<zorvathParams>" + params + "</zorvathParams>").toBase64Encoding(); };

    // Covers negative, overflowing, non-decimal, missing and zero counts, cut and doubled base-64,
    // and well-formed blocks whose parameters are duplicated, non-finite, unknown or empty, or
    // whose root is the host state's.
    const juce::StringArray slotTexts {
        "-1." + payload, "-2147483648." + payload, "99999999999999999999." + payload, "4294967295." + payload,
        "2147483647." + payload, "1e9." + payload, "0x10." + payload, "." + payload, "", "0.", "12.",
        slotA.substring (0, slotA.length() / 3), slotA + slotA,
        paramState (R"(<PARAM id="big" value="1"/><PARAM id="big" value="2"/>)"),
        paramState (R"(<PARAM id="big" value="nan"/>)"), paramState (R"(<PARAM id="big" value="inf"/>)"),
        paramState (R"(<PARAM id="big" value="-1e999"/>)"), paramState (R"(<PARAM id="nope" value="1"/>)"),
        paramState (R"(<PARAM/>)"), blockFromXml (R"(<zorvathState/>)").toBase64Encoding(),
    };

    for (int i = 0; i < slotTexts.size(); ++i)
        for (const auto* slot : { "STATE_A", "STATE_B" })
        {
            auto xml = juce::parseXML (text);
            // The slot's existing text is removed first, so the forged text is the only content.
            xml->getChildByName (slot)->deleteAllChildElements();
            xml->getChildByName (slot)->addTextElement (slotTexts[i]);
            feed (BinaryXml::write (*xml), juce::String (slot) + " text " + juce::String (i));
        }

    // Renaming by string replacement affects both tags; an empty name or a near miss gives text
    // that may not parse and then goes in as raw bytes through withText.
    for (const auto* root : { "zorvathParams", "STATE", "", "zorvathStat", "zorvathState2" })
        feed (withText (text.replace ("zorvathState", root)), juce::String ("root ") + root);

    for (const auto* baseline : { "nan,nan,nan,nan,nan,nan,nan,nan,nan,nan,nan,nan,nan,nan,nan,nan,nan",
                                  "inf,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", ",,,,,,,,,,,,,,,,", "1e999" })
    {
        auto xml = juce::parseXML (text);
        xml->getChildByName ("UI")->setAttribute ("baselineA01", baseline);
        feed (BinaryXml::write (*xml), baseline);
        // Whether the damaged baseline was refused or replaced, slot A must never come out dirty.
        EXPECT_EQ (target.slots[0].dirty.load(), false) << baseline;
    }

    EXPECT_GT (refused, 0);
}
} // namespace
