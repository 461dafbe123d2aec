/*
 * Tests the slot XML checks. It covers the number texts parseBaselineNumber accepts or refuses,
 * validateSlotXml's rules for state and preset roots, PARAM children and repeated ids, and
 * sanitiseParamList's clamping, snapping, dropping and filling in of defaults. A real processor is
 * built only for its valueTreeState, which supplies the known parameter ids and ranges. The
 * sanitise fixture wraps PARAM fragments in a zorvathParams root and always names bypassOn as the
 * id to remove.
 */
#include "state/SlotXmlChecks.h"

#include "StateTestSupport.h"

namespace
{
TEST (SlotXmlChecksTest, ParseBaselineNumberAcceptsOnlyPlainFiniteDecimals)
{
    struct Case
    {
        const char* text;
        bool accepted;
        double value;
    };
    // Besides the usual accepted forms, this table refuses two decimal points, a doubled sign and
    // two numbers split by a space.
    const Case cases[] = {
        { "0.5", true, 0.5 },     { "-3", true, -3.0 },     { ".5", true, 0.5 },    { "5.", true, 5.0 },
        { "1e-3", true, 0.001 },  { " 7 ", true, 7.0 },     { "+2E+2", true, 200.0 }, { "", false, 0 },
        { "-", false, 0 },        { ".", false, 0 },        { "1e", false, 0 },     { "0x10", false, 0 },
        { "1,5", false, 0 },      { "nan", false, 0 },      { "inf", false, 0 },    { "-inf", false, 0 },
        { "1e999", false, 0 },    { "1.5.3", false, 0 },    { "--5", false, 0 },    { "5 5", false, 0 },
    };

    for (const auto& c : cases)
    {
        double value = -12345.0;
        EXPECT_EQ (parseBaselineNumber (c.text, value), c.accepted) << '"' << c.text << '"';
        const double expected = c.accepted ? c.value : -12345.0; // a refused text leaves the output alone
        EXPECT_DOUBLE_EQ (value, expected) << c.text;
    }
}

TEST (SlotXmlChecksTest, ParseBaselineNumberReadsStoredValueTexts)
{
    struct Case
    {
        const char* text;
        bool accepted;
        double value;
    };
    // The same table as the PresetXml::parseBaselineNumber test, including a long negative
    // exponent text, with -99 as the untouched sentinel.
    const Case cases[] = {
        { "0.5", true, 0.5 },      { "-3", true, -3.0 },
        { ".5", true, 0.5 },       { "5.", true, 5.0 },
        { "1e-3", true, 0.001 },   { " 7 ", true, 7.0 },
        { "+2E2", true, 200.0 },   { "-5.364418029785156e-7", true, -5.364418029785156e-7 },
        { "", false, 0 },          { "-", false, 0 },
        { ".", false, 0 },         { "1e", false, 0 },
        { "0x10", false, 0 },      { "1,5", false, 0 },
        { "nan", false, 0 },       { "inf", false, 0 },
        { "-infinity", false, 0 }, { "1e999", false, 0 },
        { "-1e999", false, 0 },    { "1 2", false, 0 },
    };

    for (const auto& c : cases)
    {
        double out = -99.0;
        EXPECT_EQ (parseBaselineNumber (c.text, out), c.accepted) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ (out, c.accepted ? c.value : -99.0) << "'" << c.text << "'";
    }
}
TEST (SlotXmlChecksTest, ValidateSlotXml)
{
    ZorvathAudioProcessor processor;
    // One preset root name, passed along with 1 for the preset cases and 0 for the others.
    const juce::String presetAlias[] = { "zorvathPreset" };

    struct Case
    {
        const char* what;
        const char* xml;
        bool asPreset;
        bool accepted;
    };
    // By the table: the state root matches in any letter case, and a repeated id passes only when
    // both values parse to the same number. A PARAM needs a known, non-empty id and a numeric
    // value, with no text or children. A preset root passes with one STATE wrapper around a state
    // root, but not with three STATE wrappers or a wrapper of another name.
    const Case cases[] = {
        { "plain state", R"(<zorvathParams><PARAM id="inputGain" value="1"/></zorvathParams>)", false, true },
        { "root in other case", R"(<ZORVATHPARAMS><PARAM id="inputGain" value="1"/></ZORVATHPARAMS>)", false, true },
        { "other root", R"(<zorvathState><PARAM id="inputGain" value="1"/></zorvathState>)", false, false },
        { "duplicate id, same value",
          R"(<zorvathParams><PARAM id="big" value="3"/><PARAM id="big" value="3.0"/></zorvathParams>)", false, true },
        { "duplicate id, other value",
          R"(<zorvathParams><PARAM id="big" value="3"/><PARAM id="big" value="4"/></zorvathParams>)", false, false },
        { "unknown id", R"(<zorvathParams><PARAM id="volume" value="1"/></zorvathParams>)", false, false },
        { "empty id", R"(<zorvathParams><PARAM id="" value="1"/></zorvathParams>)", false, false },
        { "missing value", R"(<zorvathParams><PARAM id="big"/></zorvathParams>)", false, false },
        { "nan value", R"(<zorvathParams><PARAM id="big" value="nan"/></zorvathParams>)", false, false },
        { "param with content", R"(<zorvathParams><PARAM id="big" value="1">x</PARAM></zorvathParams>)", false, false },
        { "param with child", R"(<zorvathParams><PARAM id="big" value="1"><a/></PARAM></zorvathParams>)", false, false },
        { "stray text", R"(<zorvathParams>junk<PARAM id="big" value="1"/></zorvathParams>)", false, false },
        { "wrapper in a state", R"(<zorvathParams><STATE><PARAM id="big" value="1"/></STATE></zorvathParams>)", false,
          false },
        { "preset wrapping", R"(<zorvathPreset><STATE><zorvathParams><PARAM id="big" value="1"/></zorvathParams></STATE></zorvathPreset>)",
          true, true },
        { "preset wrapped three deep",
          R"(<zorvathPreset><STATE><STATE><STATE><PARAM id="big" value="1"/></STATE></STATE></STATE></zorvathPreset>)",
          true, false },
        { "preset wrapper of another name", R"(<zorvathPreset><DATA><PARAM id="big" value="1"/></DATA></zorvathPreset>)",
          true, false },
    };

    for (const auto& c : cases)
    {
        const auto xml = juce::parseXML (c.xml);
        // ASSERT ends the case on unparsable XML, so the dereference below never meets null.
        ASSERT_NE (xml, nullptr) << c.what;
        EXPECT_EQ (validateSlotXml (*xml, processor.valueTreeState, presetAlias, c.asPreset ? 1 : 0, {}), c.accepted)
            << c.what;
    }
}

class SanitiseParamListTest : public ::testing::Test
{
protected:
    juce::ValueTree tree (const juce::String& params)
    {
        // Adds the state root around the fragments, so each test writes only the children.
        return juce::ValueTree::fromXml ("<zorvathParams>" + params + "</zorvathParams>");
    }

    bool sanitise (juce::ValueTree& t)
    {
        // bypassOn is passed as the id to drop, as the first test shows.
        return sanitiseParamList (t, processor.valueTreeState, juce::StringArray { "bypassOn" });
    }

    static double valueOf (const juce::ValueTree& t, const juce::String& id)
    {
        return t.getChildWithProperty (ParamTree::idProperty, id).getProperty (ParamTree::valueProperty);
    }

    ZorvathAudioProcessor processor;
};

TEST_F (SanitiseParamListTest, ClampsSnapsDropsAndFillsInDefaults)
{
    auto t = tree (R"(<PARAM id="inputGain" value="99"/><PARAM id="msDelayForPhase" value="1.234"/>)"
                   R"(<PARAM id="big" value="7"/><PARAM id="big" value="8"/><PARAM id="bypassOn" value="1"/>)"
                   R"(<PARAM id="volume" value="1"/><OTHER/>)");
    // Expected: inputGain 99 clamps to 24 and msDelayForPhase 1.234 snaps to 1.23. The second big
    // is dropped, bypassOn and the unknown volume are removed, and OTHER stays. Every parameter
    // not present is added with its default.
    ASSERT_TRUE (sanitise (t));

    EXPECT_EQ (valueOf (t, "inputGain"), 24.0);
    EXPECT_NEAR (valueOf (t, "msDelayForPhase"), 1.23, 1e-6);
    EXPECT_EQ (valueOf (t, "big"), 7.0) << "the first of two occurrences wins";
    EXPECT_FALSE (t.getChildWithProperty (ParamTree::idProperty, "bypassOn").isValid());
    EXPECT_FALSE (t.getChildWithProperty (ParamTree::idProperty, "volume").isValid());
    EXPECT_TRUE (t.getChildWithName ("OTHER").isValid()) << "children that are not PARAM stay";
    EXPECT_EQ (valueOf (t, "mainDriveFrequency"), 2000.0) << "a missing parameter gets its default";
    EXPECT_EQ (valueOf (t, "globalMix"), 100.0);
    // OTHER plus 17 PARAM children, one for each id kept after repeats and removed ids are gone.
    EXPECT_EQ (t.getNumChildren(), 1 + 17);
}

TEST_F (SanitiseParamListTest, RefusesWrongTypeOrNonNumbersAndLeavesTheTreeAlone)
{
    // An infinite value, a non-number and a missing value must each make sanitise fail. The copy
    // taken first shows the tree was not partly changed.
    for (const auto* params : { R"(<PARAM id="big" value="inf"/>)", R"(<PARAM id="big" value="abc"/>)",
                                R"(<PARAM id="big"/>)" })
    {
        auto t = tree (params);
        const auto before = t.createCopy();
        EXPECT_FALSE (sanitise (t)) << params;
        EXPECT_TRUE (t.isEquivalentTo (before)) << params;
    }

    // A root in another letter case is refused here, unlike in validateSlotXml, which accepts it.
    auto wrongType = juce::ValueTree::fromXml (R"(<ZorvathParams><PARAM id="big" value="1"/></ZorvathParams>)");
    EXPECT_FALSE (sanitise (wrongType));
}
} // namespace
