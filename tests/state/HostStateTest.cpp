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

    juce::MemoryBlock slotA;
    ASSERT_TRUE (target.getStateSlotBlock (0, slotA));
    EXPECT_DOUBLE_EQ (valueInBlock (slotA, "inputGain"), -6.0);
    EXPECT_NEAR (valueInBlock (slotA, "bassFrequency"), 120.0, 1e-3);

    EXPECT_EQ (hostState (target), saved) << "saving the restored instance gives the same block";
}

TEST_F (HostStateTest, RefusedStatesChangeNothing)
{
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
    target.setStateInformation (nullptr, 100);
    EXPECT_EQ (hostState (target), before) << "no data";
}

// Nested entities that JUCE's parser expands without a limit; before the declaration was refused
// this froze setStateInformation for good.
juce::String entityBomb (const juce::String& rootName, const juce::String& body)
{
    return "<!DOCTYPE " + rootName + " [ <!ENTITY e0 \"AAAA\" > "
           "<!ENTITY e1 \"&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;\" > ]>" + body;
}

// JUCE's binary XML form around a text that JUCE itself must not be asked to parse.
juce::MemoryBlock binaryXmlOf (const juce::String& text)
{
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
        for (auto* slot : { xml->getChildByName ("STATE_A"), xml->getChildByName ("STATE_B") })
            slot->getFirstChildElement()->setText (slotBlock.toBase64Encoding());
        restore (*xml);
    }
    EXPECT_EQ (hostState (target), before) << "inside both slot blocks";

    {
        const ScopedDeadline deadline (std::chrono::seconds (20), "pasting a slot block with a DTD");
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
    const Case cases[] = { { "User/P", "User/N", "User/P" },   { nullptr, "User/Mine", "User/Mine" },
                           { nullptr, nullptr, "Factory/Default" }, { "", "User/N", "Factory/Default" } };

    for (const auto& c : cases)
    {
        auto xml = sourceXml();
        auto* ui = xml->getChildByName ("UI");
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
    const auto seventeen = [] (const juce::String& value)
    { return juce::String::repeatedString (value + ",", 17).dropLastCharacters (1); };
    struct Case
    {
        const char* what;
        juce::String baseline;
        bool hasBaseline;
        bool stored;
    };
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
        const float inputGain = parameter (target, "inputGain").convertTo0to1 (-6.0f);
        EXPECT_FLOAT_EQ (baseline[0], c.stored ? 0.5f : inputGain) << c.what;
    }
}

TEST_F (HostStateTest, BaselineValuesAreClampedAndSlotTreesSanitised)
{
    auto xml = sourceXml();
    xml->getChildByName ("UI")->setAttribute ("baselineB01", "1.5,-2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1e2");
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
    xml->setTagName ("ZORVATHSTATE");
    restore (*xml);
    EXPECT_EQ (key (target, 1), "Factory/Bravo");
}
} // namespace
