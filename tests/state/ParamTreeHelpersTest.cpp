/*
 * Tests helpers that edit PARAM children of a parameter ValueTree built from XML text. They cover
 * removing and setting entries by id, stripping bypass and the active-slot flag, and writing
 * defaults into nested PARAM entries.
 */
#include "StateTestSupport.h"

namespace
{
juce::ValueTree treeOf (const char* xml)
{
    return juce::ValueTree::fromXml (xml);
}

TEST (ParamTreeHelpersTest, RemoveAndSetParamChildren)
{
    auto tree = treeOf (R"(<zorvathParams><PARAM id="big" value="1"/><OTHER id="big"/><PARAM id="bypassOn" value="1"/>)"
                        R"(<PARAM id="big" value="2"/></zorvathParams>)");

    removeParamChildren (tree, "big");
    // Both PARAM entries with id big go, while the OTHER child with the same id stays.
    EXPECT_EQ (tree.getNumChildren(), 2) << "only PARAM children with that id go";
    EXPECT_TRUE (tree.getChildWithName ("OTHER").isValid());

    // The count goes from 2 to 3: the existing bypassOn entry is not duplicated, and inputGain is
    // added as a new PARAM child.
    setParamChild (tree, "bypassOn", 0.0);
    setParamChild (tree, "inputGain", -3.5);
    EXPECT_EQ (tree.getNumChildren(), 3);
    EXPECT_EQ ((double) tree.getChildWithProperty ("id", "bypassOn").getProperty ("value"), 0.0);
    EXPECT_EQ ((double) tree.getChildWithProperty ("id", "inputGain").getProperty ("value"), -3.5);
    EXPECT_EQ (tree.getChild (2).getType().toString(), "PARAM");
}

TEST (ParamTreeHelpersTest, StripBypassAndActiveFlagTouchesOnlyDirectChildren)
{
    auto tree = treeOf (R"(<zorvathParams isStateA="1"><PARAM id="bypassOn" value="1"/><PARAM id="big" value="1"/>)"
                        R"(<INNER><PARAM id="bypassOn" value="1"/></INNER></zorvathParams>)");

    // Only the top-level bypassOn PARAM is removed, taking the children from 3 to 2; the nested
    // one inside INNER stays.
    ZorvathAudioProcessor::stripBypassAndActiveFlag (tree);
    EXPECT_FALSE (tree.hasProperty ("isStateA"));
    EXPECT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChildWithName ("INNER").getNumChildren(), 1);
}

TEST (ParamTreeHelpersTest, WriteDefaultValuesIntoTreeReachesNestedParams)
{
    ZorvathAudioProcessor processor;
    auto tree = treeOf (R"(<zorvathParams><PARAM id="globalMix" value="3"/><PARAM id="volume" value="5"/>)"
                        R"(<STATE><PARAM id="mainDriveFrequency" value="20"/></STATE></zorvathParams>)");

    // globalMix becomes its default of 100, and the PARAM nested inside STATE gets
    // mainDriveFrequency's default of 2000.
    ZorvathAudioProcessor::writeDefaultValuesIntoTree (tree, processor.valueTreeState);
    EXPECT_EQ ((double) tree.getChild (0).getProperty ("value"), 100.0);
    EXPECT_EQ ((double) tree.getChild (1).getProperty ("value"), 5.0) << "unknown ids stay as they are";
    EXPECT_EQ ((double) tree.getChild (2).getChild (0).getProperty ("value"), 2000.0);
}
} // namespace
