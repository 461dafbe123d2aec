/*
 * Round-trips full host states between two processors and checks how setStateInformation handles
 * damaged ones. A damaged state is either refused as a whole, leaving the target's saved state
 * byte for byte unchanged, or restored with repairs: a slot that does not load becomes a copy of
 * the other, keys fall back to a default, and baselines are clamped or rebuilt from the slot's own
 * values while slot parameter trees are sanitised. The last group restores a fixture whose preset
 * key is a pair of surrogate references, showing that only that key is dropped while the same text
 * anywhere else refuses the state, and that every key the product writes reads back.
 */
#include "state/BinaryXml.h"

#include "StateTestSupport.h"
#include "common/ScopedDeadline.h"

namespace
{
using namespace StateTest;

// A source instance with two different slots, keys, flags and baselines, slot B active, bypass on
// and both switches off; restored into a fresh target.
class HostStateTest : public ::testing::Test
{
protected:
    // Slot A's values are set before switchToStateB and slot B's after it, so each slot holds its
    // own parameters; bypass and both switches are set last and belong to the root rather than to
    // a slot.
    void SetUp() override
    {
        setPlain (source, "inputGain", -6.0f);
        setPlain (source, "bassFrequency", 120.0f);
        source.setSlotInfo (0, "User/Alpha", true, true, baselineA);

        source.switchToStateB();
        setPlain (source, "inputGain", 12.0f);
        setPlain (source, "clipMode", 2.0f);
        source.setSlotInfo (1, "Factory/Bravo", false, true, baselineB);

        setPlain (source, "bypassOn", 1.0f);
        source.uiShortcutsEnabled = 0;
        source.bassResoPostDrive = false;
    }

    // Parsed so each test can change single attributes or slot texts, after which restore writes
    // the tree back out as binary.
    std::unique_ptr<juce::XmlElement> sourceXml() { return BinaryXml::read (hostState (source)); }

    void restore (const juce::XmlElement& xml)
    {
        const auto block = BinaryXml::write (xml);
        target.setStateInformation (block.getData(), (int) block.getSize());
    }

    std::vector<float> baselineOf (int slot)
    {
        std::vector<float> values;
        target.getSlotBaseline (slot, values);
        return values;
    }

    std::vector<float> baselineA = std::vector<float> (17, 0.125f);
    // Exact 0 and 1 and 0.123456789 check that the nine-decimal text gives back the very same
    // floats, since the round trip compares them with EXPECT_EQ.
    std::vector<float> baselineB = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f,
                                     1.0f, 0.0f, 0.123456789f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f };
    ZorvathAudioProcessor source;
    ZorvathAudioProcessor target;
};

TEST_F (HostStateTest, BothSlotsKeysFlagsBaselinesAndSwitchesSurviveARoundTrip)
{
    const auto saved = hostState (source);
    target.setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_FALSE (target.isStateA.load());
    EXPECT_FLOAT_EQ (plain (target, "inputGain"), 12.0f);
    EXPECT_FLOAT_EQ (plain (target, "clipMode"), 2.0f);
    EXPECT_TRUE (bypassOn (target));
    EXPECT_EQ (target.uiShortcutsEnabled.load(), 0);
    EXPECT_FALSE (target.bassResoPostDrive.load());
    EXPECT_TRUE (target.slotsInitialised);

    EXPECT_EQ (key (target, 0), "User/Alpha");
    EXPECT_EQ (key (target, 1), "Factory/Bravo");
    EXPECT_TRUE (target.slots[0].dirty.load());
    EXPECT_FALSE (target.slots[1].dirty.load());
    EXPECT_TRUE (target.slots[0].hasBaseline.load());
    EXPECT_TRUE (target.slots[1].hasBaseline.load());
    EXPECT_EQ (baselineOf (0), baselineA);
    EXPECT_EQ (baselineOf (1), baselineB);

    // Slot A is inactive, so its values can only be read from its stored block.
    juce::MemoryBlock slotA;
    ASSERT_TRUE (target.getStateSlotBlock (0, slotA));
    EXPECT_DOUBLE_EQ (valueInBlock (slotA, "inputGain"), -6.0);
    EXPECT_NEAR (valueInBlock (slotA, "bassFrequency"), 120.0, 1e-3);

    // Byte equality shows the restore keeps everything the writer emits.
    EXPECT_EQ (hostState (target), saved) << "saving the restored instance gives the same block";
}

TEST_F (HostStateTest, RefusedStatesChangeNothing)
{
    // Every refusal is compared against this one snapshot, so a case that was wrongly accepted
    // would also make the later comparisons fail.
    const auto before = hostState (target);
    const auto reject = [&] (const juce::MemoryBlock& block, const char* what)
    {
        target.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (hostState (target), before) << what;
    };

    auto xml = sourceXml();
    xml->setTagName ("zorvathParams");
    reject (BinaryXml::write (*xml), "another root");

    xml = sourceXml();
    for (auto* slot : { xml->getChildByName ("STATE_A"), xml->getChildByName ("STATE_B") })
        slot->getFirstChildElement()->setText ("-5." + slot->getAllSubText().fromFirstOccurrenceOf (".", false, false));
    reject (BinaryXml::write (*xml), "negative counts in both slots");

    xml = sourceXml();
    xml->removeChildElement (xml->getChildByName ("STATE_A"), true);
    xml->removeChildElement (xml->getChildByName ("STATE_B"), true);
    reject (BinaryXml::write (*xml), "no slots");

    reject (juce::MemoryBlock ("not a state", 11), "not binary XML");
    reject ({}, "empty");
    // A null pointer with a nonzero size must be refused without reading anything.
    target.setStateInformation (nullptr, 100);
    EXPECT_EQ (hostState (target), before) << "no data";
}

// Nested entities, which JUCE's parser expands without a limit: handed to it, a document like
// this never returns.
juce::String entityBomb (const juce::String& rootName, const juce::String& body)
{
    return "<!DOCTYPE " + rootName + " [ <!ENTITY e0 \"AAAA\" > "
           "<!ENTITY e1 \"&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;\" > ]>" + body;
}

// JUCE's binary XML form around a text that JUCE itself must not be asked to parse.
juce::MemoryBlock binaryXmlOf (const juce::String& text)
{
    // Written by hand (header word, UTF-8 byte count, text, zero byte) because building the block
    // with parseXML would run JUCE's parser on the entities.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

TEST_F (HostStateTest, DocumentTypeDeclarationsAreRefusedWhereverXmlIsRead)
{
    const auto hostBlock = binaryXmlOf (entityBomb ("zorvathState", R"(<zorvathState isStateA="&e1;"/>)"));
    // Pins the hand-built layout: 8 header bytes, the text's 136 UTF-8 bytes and the final zero.
    ASSERT_EQ (hostBlock.getSize(), 145u);
    const auto slotBlock = binaryXmlOf (
        entityBomb ("zorvathParams", R"(<zorvathParams><PARAM id="big" value="&e1;"/></zorvathParams>)"));
    const auto before = hostState (target);

    {
        const ScopedDeadline deadline (std::chrono::seconds (20), "restoring a host state with a DTD");
        target.setStateInformation (hostBlock.getData(), (int) hostBlock.getSize());
    }
    EXPECT_EQ (hostState (target), before) << "as the host state";

    {
        const ScopedDeadline deadline (std::chrono::seconds (20), "restoring slot blocks with a DTD");
        auto xml = sourceXml();
        // Both slots get the block, so neither loads and the state is refused as a whole.
        for (auto* slot : { xml->getChildByName ("STATE_A"), xml->getChildByName ("STATE_B") })
            slot->getFirstChildElement()->setText (slotBlock.toBase64Encoding());
        restore (*xml);
    }
    EXPECT_EQ (hostState (target), before) << "inside both slot blocks";

    {
        const ScopedDeadline deadline (std::chrono::seconds (20), "pasting a slot block with a DTD");
        // The validity check and the store are both asked, and both must refuse within the
        // deadline.
        EXPECT_FALSE (target.isValidStateBlock (slotBlock));
        EXPECT_FALSE (target.storeStateSlotBlock (1, slotBlock));
    }
    EXPECT_EQ (hostState (target), before) << "pasted into a slot";

    {
        const ScopedDeadline deadline (std::chrono::seconds (20), "loading a preset with a DTD");
        const auto file = target.presetStore->getPresetsRoot().getChildFile ("User/Entities.zix");
        ASSERT_TRUE (file.replaceWithText (entityBomb (
            "zorvathParams", R"(<zorvathParams><PARAM id="inputGain" value="&e1;"/></zorvathParams>)")));
        EXPECT_FALSE (loadPresetFile (*target.presetStore, file));
    }
    EXPECT_EQ (hostState (target), before) << "as a preset file";
}

TEST_F (HostStateTest, ASlotThatDoesNotLoadBecomesACopyOfTheOther)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::XmlElement&)> damage;
    };
    // Each case damages only slot A, and isStateA is set to 1 so the damaged slot is the one that
    // would have been active.
    const Case cases[] = {
        { "empty block", [] (juce::XmlElement& x) { x.getChildByName ("STATE_A")->getFirstChildElement()->setText ("0."); } },
        { "missing element", [] (juce::XmlElement& x) { x.removeChildElement (x.getChildByName ("STATE_A"), true); } },
        { "cut base-64",
          [] (juce::XmlElement& x)
          {
              auto* text = x.getChildByName ("STATE_A")->getFirstChildElement();
              text->setText (text->getText().dropLastCharacters (20));
          } },
        { "duplicate id with another value",
          [] (juce::XmlElement& x)
          {
              // Two entries for one id with different values make the slot unloadable; identical
              // duplicates, as in BaselineValuesAreClampedAndSlotTreesSanitised, are accepted.
              x.getChildByName ("STATE_A")->getFirstChildElement()->setText (
                  blockFromXml (R"(<zorvathParams><PARAM id="big" value="1"/><PARAM id="big" value="2"/></zorvathParams>)")
                      .toBase64Encoding());
          } },
    };

    for (const auto& c : cases)
    {
        auto xml = sourceXml();
        xml->setAttribute ("isStateA", "1");
        c.damage (*xml);
        ZorvathAudioProcessor fresh;
        const auto block = BinaryXml::write (*xml);
        fresh.setStateInformation (block.getData(), (int) block.getSize());

        // Slot B loads and becomes active, and slot A becomes an exact copy of it, key included.
        EXPECT_FALSE (fresh.isStateA.load()) << c.what << ": the slot that loaded becomes active";
        EXPECT_FLOAT_EQ (plain (fresh, "inputGain"), 12.0f) << c.what;
        EXPECT_EQ (fresh.slots[0].stateBlock, fresh.slots[1].stateBlock) << c.what;
        EXPECT_EQ (key (fresh, 0), "Factory/Bravo") << c.what;
    }
}

TEST_F (HostStateTest, PresetKeysFallBackFromPathToNameToDefault)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* expected;
    };
    // presetAPath wins when present, presetA is used only when the path is absent, and an empty
    // path gives "Factory/Default" without falling back to the name.
    const Case cases[] = { { "User/P", "User/N", "User/P" },   { nullptr, "User/Mine", "User/Mine" },
                           { nullptr, nullptr, "Factory/Default" }, { "", "User/N", "Factory/Default" } };

    for (const auto& c : cases)
    {
        auto xml = sourceXml();
        auto* ui = xml->getChildByName ("UI");
        // Both attributes are removed first, so each case holds only the ones it lists.
        ui->removeAttribute ("presetAPath");
        ui->removeAttribute ("presetA");
        if (c.path != nullptr)
            ui->setAttribute ("presetAPath", c.path);
        if (c.name != nullptr)
            ui->setAttribute ("presetA", c.name);
        restore (*xml);
        EXPECT_EQ (key (target, 0), c.expected) << (c.path ? c.path : "-") << " / " << (c.name ? c.name : "-");
    }
}

TEST_F (HostStateTest, UnusableBaselinesAreTakenFromTheSlotsOwnValues)
{
    // "0.5" repeated with a comma after each, last comma dropped, gives seventeen fields.
    const auto seventeen = [] (const juce::String& value)
    { return juce::String::repeatedString (value + ",", 17).dropLastCharacters (1); };
    struct Case
    {
        const char* what;
        juce::String baseline;
        bool hasBaseline;
        bool stored;
    };
    // Every unusable baseline, and a missing baseline flag, leaves hasBaseline set but rebuilds
    // the baseline from the slot's own values and clears dirty even though dirtyA is written as 1.
    const Case cases[] = {
        { "sixteen values", seventeen ("0.5").upToLastOccurrenceOf (",", false, false), true, false },
        { "one field not a number", seventeen ("0.5").replaceFirstOccurrenceOf ("0.5", "abc"), true, false },
        { "one field nan", seventeen ("0.5").replaceFirstOccurrenceOf ("0.5", "nan"), true, false },
        { "one empty field", seventeen ("0.5").replaceFirstOccurrenceOf ("0.5", ""), true, false },
        { "no baseline flag", seventeen ("0.5"), false, false },
        { "seventeen numbers", seventeen ("0.5"), true, true },
    };

    for (const auto& c : cases)
    {
        auto xml = sourceXml();
        auto* ui = xml->getChildByName ("UI");
        ui->setAttribute ("baselineA01", c.baseline);
        ui->setAttribute ("hasBaselineA", c.hasBaseline ? "1" : "0");
        ui->setAttribute ("dirtyA", "1");
        restore (*xml);

        const auto baseline = baselineOf (0);
        EXPECT_TRUE (target.slots[0].hasBaseline.load()) << c.what;
        EXPECT_EQ (target.slots[0].dirty.load(), c.stored) << c.what;
        // The rebuilt first entry is slot A's input gain of -6 dB, normalised through the
        // parameter's own range.
        const float inputGain = parameter (target, "inputGain").convertTo0to1 (-6.0f);
        EXPECT_FLOAT_EQ (baseline[0], c.stored ? 0.5f : inputGain) << c.what;
    }
}

TEST_F (HostStateTest, BaselineValuesAreClampedAndSlotTreesSanitised)
{
    auto xml = sourceXml();
    // 1.5 and 1e2 clamp to 1 and -2 clamps to 0.
    xml->getChildByName ("UI")->setAttribute ("baselineB01", "1.5,-2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1e2");
    // Slot B's tree carries a bypass of 0 and two identical "big" entries of 250; the asserts show
    // 250 clamped to 100 and bypassOn gone from the stored block.
    xml->getChildByName ("STATE_B")->getFirstChildElement()->setText (
        blockFromXml (R"(<zorvathParams><PARAM id="bypassOn" value="0"/><PARAM id="big" value="250"/>)"
                      R"(<PARAM id="big" value="250"/></zorvathParams>)")
            .toBase64Encoding());
    restore (*xml);

    const auto baseline = baselineOf (1);
    EXPECT_EQ (baseline[0], 1.0f);
    EXPECT_EQ (baseline[1], 0.0f);
    EXPECT_EQ (baseline[16], 1.0f);

    EXPECT_FLOAT_EQ (plain (target, "big"), 100.0f) << "clamped to the range";
    EXPECT_FLOAT_EQ (plain (target, "mainDriveFrequency"), 2000.0f) << "missing parameters get their default";
    EXPECT_TRUE (bypassOn (target)) << "bypass comes from the root, never from a slot";
    EXPECT_TRUE (std::isnan (valueInBlock (target.slots[1].stateBlock, "bypassOn")));
}

TEST_F (HostStateTest, ShortcutSwitchFollowsTheStateUnlessThePreferenceSetIt)
{
    struct Case
    {
        const char* value; // nullptr: absent
        int before;
        int after;
    };
    // Stored values 0 and 1 follow the state ("abc" reads as 0, an absent attribute as 1); a
    // target already holding 2 or 3 keeps it whatever the state says.
    const Case cases[] = {
        { "0", 1, 0 }, { "1", 0, 1 }, { "abc", 1, 0 }, { nullptr, 0, 1 }, { "0", 3, 3 }, { "1", 2, 2 },
    };
    for (const auto& c : cases)
    {
        auto xml = sourceXml();
        xml->removeAttribute ("uiShortcutsEnabled");
        if (c.value != nullptr)
            xml->setAttribute ("uiShortcutsEnabled", c.value);
        target.uiShortcutsEnabled = c.before;
        restore (*xml);
        EXPECT_EQ (target.uiShortcutsEnabled.load(), c.after) << (c.value ? c.value : "(absent)") << " from " << c.before;
    }
}

TEST_F (HostStateTest, RootNameIsMatchedIgnoringCase)
{
    auto xml = sourceXml();
    // Slot B's key proves the upper-case root was restored and not refused.
    xml->setTagName ("ZORVATHSTATE");
    restore (*xml);
    EXPECT_EQ (key (target, 1), "Factory/Bravo");
}
} // namespace

namespace
{
// A host state saved by the product while slot B held a preset whose file name was an emoji
// written as two encoded surrogates (CESU-8): its key went out as "&#55357;&#56832;". Slot A is
// active with "Factory/Default", modified (LOW Drive 25 % against a baseline of 0); slot B holds
// that preset (Input -6 dB, LOW Drive 63 %); bypass is on.
juce::MemoryBlock stateWithUndecodableKey()
{
    juce::MemoryBlock data;
    const auto file =
        juce::File (ZORVATH_STATE_FIXTURES_DIR).getChildFile ("host-state-undecodable-preset-key.bin");
    if (!file.loadFileAsData (data))
        ADD_FAILURE() << "missing fixture " << file.getFullPathName();
    return data;
}

// The fixture's XML text with one edit, wrapped up again as JUCE's binary XML.
juce::MemoryBlock editedState (const juce::String& from, const juce::String& to)
{
    const auto original = stateWithUndecodableKey();
    // Skips the 8 header bytes and drops the final zero byte (size minus 9) to get the XML text.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (original.getData()) + 8,
                                              (int)original.getSize() - 9);
    // An edit that matches nothing fails here instead of quietly restoring the unedited fixture.
    EXPECT_TRUE (text.contains (from)) << from;
    const auto edited = text.replace (from, to);

    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The count here includes the zero byte written after the text.
    out.writeInt ((int)edited.getNumBytesAsUTF8() + 1);
    out.write (edited.toRawUTF8(), edited.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

void restoreInto (ZorvathAudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int)state.getSize());
}

// U+1F600, the character a high and low surrogate pair such as the fixture's stands for.
const juce::String emoji = juce::String::charToString (0x1F600);
} // namespace

// Reopening a project whose only fault is a preset key that names no character restores every
// value, both slots and their flags; only that key is lost, and its slot shows no preset of its own.
TEST (HostStateKeyTest, AnUndecodablePresetKeyCostsOnlyThatKey)
{
    ZorvathAudioProcessor target;
    // A value the fixture never holds, so leaving it at 9 would mean the state was refused.
    setPlain (target, "inputGain", 9.0f); // something the restore must replace
    restoreInto (target, stateWithUndecodableKey());

    EXPECT_TRUE (target.isStateA.load());
    EXPECT_TRUE (bypassOn (target));
    EXPECT_FLOAT_EQ (plain (target, "bassDrive"), 25.0f);
    // 0 dB is slot A's input gain in the fixture, replacing the 9 dB set above.
    EXPECT_FLOAT_EQ (plain (target, "inputGain"), 0.0f);
    EXPECT_EQ (key (target, 0), "Factory/Default");
    EXPECT_TRUE (target.slots[0].dirty.load());

    EXPECT_EQ (key (target, 1), "Factory/Default") << "the undecodable key is dropped";
    EXPECT_FALSE (target.slots[1].dirty.load());
    juce::MemoryBlock b;
    ASSERT_TRUE (target.getStateSlotBlock (1, b));
    EXPECT_NEAR (valueInBlock (b, "inputGain"), -6.0, 1.0e-4);
    EXPECT_NEAR (valueInBlock (b, "bassDrive"), 63.0, 1.0e-3);
    std::vector<float> baselineB;
    target.getSlotBaseline (1, baselineB);
    // Slot B's baseline keeps its saved values; the sixth entry, 0.63, matches the 63 % drive.
    EXPECT_NEAR (baselineB[0], 0.375f, 1.0e-6f);
    EXPECT_NEAR (baselineB[5], 0.63f, 1.0e-6f);

    // Switching applies slot B's stored block, showing its values were restored with it.
    target.switchToStateB();
    EXPECT_FLOAT_EQ (plain (target, "inputGain"), -6.0f);
    EXPECT_NEAR (plain (target, "bassDrive"), 63.0f, 1.0e-3f);
}

// Only a preset key may be lost: the same reference anywhere else, or a reference that is
// malformed rather than unnamed, still refuses the whole state. A key of the older attribute that
// does decode stands in for a dropped one.
TEST (HostStateKeyTest, OnlyPresetKeysAreDroppedAndAnyOtherFaultRefusesTheState)
{
    // Two decimal references forming a surrogate pair; neither names a character by itself.
    const juce::String bad = "&#55357;&#56832;";
    const struct
    {
        const char* what;
        juce::String from, to;
        // "older attribute decodes" leaves presetBPath undecodable but gives presetB readable
        // text, which is used instead; "unclosed" and "not digits" are malformed references and
        // refuse the state even inside a key.
        const char* keyB; // nullptr: refused as a whole
    } cases[] = {
        {"as saved", bad, bad, "Factory/Default"},
        {"both keys", "presetA=\"Factory/Default\"", "presetA=\"User/" + bad + "\"", "Factory/Default"},
        {"beyond Unicode", bad, "&#1114112;", "Factory/Default"},
        {"older attribute decodes", "presetB=\"User/" + bad, "presetB=\"User/Sad", "User/Sad Pad"},
        {"in the version", "pluginVersion=\"1.5.4\"", "pluginVersion=\"" + bad + "\"", nullptr},
        {"in a flag", "dirtyB=\"0\"", "dirtyB=\"" + bad + "\"", nullptr},
        {"in a baseline", "baselineA01=\"0.5", "baselineA01=\"" + bad + "0.5", nullptr},
        {"in another attribute", "<UI ", "<UI note=\"" + bad + "\" ", nullptr},
        {"in the root", "<zorvathState ", "<zorvathState note=\"" + bad + "\" ", nullptr},
        {"in a text", "</zorvathState>", bad + "</zorvathState>", nullptr},
        {"unclosed", bad, "&#55357&#56832;", nullptr},
        {"not digits", bad, "&#5535x;", nullptr},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ZorvathAudioProcessor target;
        setPlain (target, "inputGain", 9.0f);
        restoreInto (target, editedState (c.from, c.to));
        if (c.keyB == nullptr)
        {
            // A refused state leaves the 9 dB input and bypass off, although the fixture turns
            // bypass on.
            EXPECT_FLOAT_EQ (plain (target, "inputGain"), 9.0f) << "nothing changes";
            EXPECT_FALSE (bypassOn (target));
            continue;
        }
        EXPECT_FLOAT_EQ (plain (target, "inputGain"), 0.0f);
        EXPECT_FLOAT_EQ (plain (target, "bassDrive"), 25.0f);
        EXPECT_EQ (key (target, 0), "Factory/Default");
        EXPECT_EQ (key (target, 1), c.keyB);
    }
}

// Whatever a slot's key holds, the state the product writes reads back through the screen: an
// encoded surrogate pair goes out as the character it stands for, anything else as U+FFFD.
TEST (HostStateKeyTest, WrittenKeysAlwaysReadBack)
{
    // The raw bytes are encoded surrogates: a high and low pair, a lone high one, and a pair in
    // reverse order.
    const auto fromBytes = [] (const char* bytes) { return juce::String (std::string (bytes)); };
    const struct
    {
        juce::String key, written;
    } cases[] = {
        {fromBytes ("User/\xED\xA0\xBD\xED\xB8\x80 Pad"), "User/" + emoji + " Pad"},
        {fromBytes ("User/\xED\xA0\xBD Lone"),
         juce::String ("User/") + juce::String::charToString (0xFFFD) + " Lone"},
        {fromBytes ("User/\xED\xB8\x80\xED\xA0\xBD"),
         "User/" + juce::String::repeatedString (juce::String::charToString (0xFFFD), 2)},
        {"User/" + emoji + " Pad", "User/" + emoji + " Pad"},
    };

    for (const auto& c : cases)
    {
        ZorvathAudioProcessor source;
        source.setSlotInfo (0, c.key, false, true, {});
        const auto saved = hostState (source);
        // The saved state must pass BinaryXml::read's screen before it is restored into a fresh
        // instance.
        ASSERT_NE (BinaryXml::read (saved), nullptr) << c.written;

        ZorvathAudioProcessor target;
        restoreInto (target, saved);
        EXPECT_EQ (key (target, 0), c.written);
    }
}
