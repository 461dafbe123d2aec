/*
 * Checks the embedded-resource lookup and its name tables against the build's BinaryData.
 * findEmbeddedResource maps an identifier to a data pointer and fills a size. The
 * EmbeddedResources tables map the indices 0..41 to file names and identifiers. The tests then
 * decode every image and font, and check the 27 preset files by size, byte for byte for Default,
 * and by line layout for the rest. resourceText turns a lookup into a String so preset contents
 * can be compared as text.
 */
#include "state/EmbeddedResources.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
// Decodes exactly size bytes as UTF-8, so no terminator is needed. On a miss it returns an empty
// String, and a missing preset then fails a comparison instead of dereferencing null.
juce::String resourceText (const char* identifier)
{
    int size = 0;
    const auto* data = findEmbeddedResource (identifier, size);
    return data == nullptr ? juce::String() : juce::String::fromUTF8 (data, size);
}

TEST (EmbeddedResourcesTest, LookupByIdentifierOnly)
{
    struct Case
    {
        const char* name;
        int expectedSize;
    };
    // Only exact identifiers hit. The file name, a lowercase variant, the empty string and
    // non-ASCII bytes all miss with size 0.
    const Case cases[] = {
        { "Default_zix", 930 },
        { "_808_Transition_zix", 921 },
        { "Acoustic_Guitar_Less_Transienty_zix", 951 },
        { "Vox_Warmer_N_Brighter_zix", 938 },
        { "Default.zix", 0 }, // a file name, not an identifier
        { "default_zix", 0 },
        { "", 0 },
        { "\xc3\xa9", 0 }, // bytes above 127
    };

    for (const auto& c : cases)
    {
        // size starts at -1, so the check proves that a miss writes 0 instead of leaving size
        // untouched.
        int size = -1;
        const auto* data = findEmbeddedResource (c.name, size);
        EXPECT_EQ (size, c.expectedSize) << c.name;
        EXPECT_EQ (data != nullptr, c.expectedSize > 0) << c.name;
    }

    int size = -1;
    // A null identifier also returns null and still sets size to 0.
    EXPECT_EQ (findEmbeddedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResourcesTest, NameTablesHoldTheFortyTwoResourcesInTableOrder)
{
    ASSERT_EQ (EmbeddedResources::getNumResources(), 42);

    // Spot checks across the table: presets run from 0 to 26, an image sits at 27 and 35, fonts at
    // 36 and 39, and the two knob images at 40 and 41.
    const std::pair<int, const char*> fileNames[] = {
        { 0, "808 Transition.zix" },   { 1, "Acoustic Guitar Less Transient-y.zix" },
        { 2, "Default.zix" },          { 26, "Vox Warmer N Brighter.zix" },
        { 27, "QX_BG.png" },           { 35, "Zorvath Grid.png" },
        { 36, "JostBlack.ttf" },       { 39, "MontserratMedium.ttf" },
        { 40, "zorv_KNOB_BLACK.png" }, { 41, "zorv_KNOB_WHITE.png" },
    };
    for (const auto& [index, name] : fileNames)
        EXPECT_STREQ (EmbeddedResources::getFileName (index), name) << index;

    EXPECT_STREQ (EmbeddedResources::getIdentifier (1), "Acoustic_Guitar_Less_Transienty_zix");
    EXPECT_STREQ (EmbeddedResources::getIdentifier (35), "Zorvath_Grid_png");
    // An index past 41 or below 0 gives null.
    EXPECT_EQ (EmbeddedResources::getIdentifier (42), nullptr);
    EXPECT_EQ (EmbeddedResources::getFileName (-1), nullptr);

    // Every identifier finds its own resource: the 42 hashes are distinct.
    for (int i = 0; i < EmbeddedResources::getNumResources(); ++i)
    {
        int size = 0;
        int expectedSize = 0;
        // BinaryData's own lookup is the reference. The very same pointer must come back, not just
        // equal bytes, and size must be positive, so no entry is empty.
        const auto* expected =
            BinaryData::getNamedResource (EmbeddedResources::getIdentifier (i), expectedSize);
        EXPECT_EQ (findEmbeddedResource (EmbeddedResources::getIdentifier (i), size), expected) << i;
        EXPECT_EQ (size, expectedSize) << i;
        EXPECT_GT (size, 0) << i;
    }
}

TEST (EmbeddedResourcesTest, ImagesHaveTheirPixelSizesAndFontsLoad)
{
    struct Image
    {
        const char* identifier;
        int width, height;
    };
    const Image images[] = {
        { "QX_BG_png", 1792, 1056 },
        { "QX_KNOB_BLUE_BIG_png", 416, 416 },
        { "QX_KNOB_BLUE_SMALL_png", 160, 160 },
        { "QX_KNOB_PURPLE_BIG_png", 416, 416 },
        { "QX_KNOB_PURPLE_SMALL_png", 160, 160 },
        { "QX_KNOB_WHITE_SMALL_png", 160, 160 },
        { "QX_SLIDER_BLUE_png", 80, 92 },
        { "QX_SLIDER_PURPLE_png", 80, 92 },
        { "Zorvath_Grid_png", 2824, 1738 },
        { "zorv_KNOB_BLACK_png", 128, 128 },
        { "zorv_KNOB_WHITE_png", 128, 128 },
    };
    for (const auto& image : images)
    {
        int size = 0;
        const auto* data = findEmbeddedResource (image.identifier, size);
        // The lookup reports size as an int, while loadFrom takes size_t. A mismatched width or
        // height means either a wrong resource or one that failed to decode.
        const auto decoded = juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
        EXPECT_EQ (decoded.getWidth(), image.width) << image.identifier;
        EXPECT_EQ (decoded.getHeight(), image.height) << image.identifier;
    }

    for (const auto* font :
         { "JostBlack_ttf", "MontserratBold_ttf", "MontserratLight_ttf", "MontserratMedium_ttf" })
    {
        int size = 0;
        // createSystemTypefaceFor gives null when the bytes do not load as a font. That is the
        // only check made on fonts.
        const auto* data = findEmbeddedResource (font, size);
        EXPECT_NE (juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size)), nullptr)
            << font;
    }
}

TEST (FactoryPresetFilesTest, SizesMatchTheResourceTable)
{
    // One entry for each of the 27 shipped presets, so any change to a preset's bytes that alters
    // its length fails here.
    const std::pair<const char*, int> sizes[] = {
        { "_808_Transition_zix", 921 },
        { "Acoustic_Guitar_Less_Transienty_zix", 951 },
        { "Default_zix", 930 },
        { "Drum_Overheads_Analog_Detail_zix", 951 },
        { "Drum_Rooms_Big_Low_End_zix", 909 },
        { "Kick_Drum_Huge_zix", 924 },
        { "Kick_Drum_Metal_Tone_zix", 961 },
        { "Live_Bass_Crunchy_zix", 935 },
        { "Live_Bass_In_Yo_Face_zix", 949 },
        { "Live_Bass_Massive_Lows_zix", 936 },
        { "Live_Bass_Push_N_Roll_zix", 937 },
        { "Loop_Beat_Excitement_1_zix", 920 },
        { "Loop_Beat_Excitement_2_zix", 959 },
        { "Mastering_Crispy_High_End_zix", 948 },
        { "Mastering_Magic_Settings_zix", 924 },
        { "Mastering_Rounded_Low_End_zix", 925 },
        { "Mix_Ear_Wax_Removal_zix", 934 },
        { "Mix_Happy_Days_zix", 976 },
        { "Piano_Pushing_Pianos_zix", 973 },
        { "Snare_Big_Thump_zix", 924 },
        { "Snare_Saturated_Crack_zix", 926 },
        { "Synth_Bass_Crunchy_Mids_zix", 924 },
        { "Synth_Bass_Massive_Low_End_zix", 914 },
        { "Toms_Deeper_Tone_zix", 951 },
        { "Vox_DAT_Voice_zix", 978 },
        { "Vox_Pop_Push_zix", 964 },
        { "Vox_Warmer_N_Brighter_zix", 938 },
    };
    for (const auto& [identifier, expected] : sizes)
    {
        int size = 0;
        // The returned pointer is ignored and only size is checked. Since a miss writes 0, a
        // missing identifier also fails.
        findEmbeddedResource (identifier, size);
        EXPECT_EQ (size, expected) << identifier;
    }
}

TEST (FactoryPresetFilesTest, DefaultPresetIsByteExact)
{
    // Compared byte for byte, so every detail matters. The root element is zorvathPreset wrapping
    // STATE, lines end in a bare "\n", and the wetPolarity, msDelayForPhase and globalMix lines
    // carry a two-space indent unlike their neighbours.
    const char* expected = "<zorvathPreset isDefault=\"true\" pluginVersion=\"0.2.0\">\n"
                           "  <STATE>\n"
                           "    <zorvathParams isStateA=\"1\">\n"
                           "      <PARAM id=\"bypassOn\" value=\"0\"/>\n"
                           "      <PARAM id=\"inputGain\" value=\"0.0\"/>\n"
                           "      <PARAM id=\"outputGain\" value=\"0.0\"/>\n"
                           "      <PARAM id=\"headroom\" value=\"0.5\"/>\n"
                           "      <PARAM id=\"trafoOn\" value=\"1\"/>\n"
                           "  <PARAM id=\"wetPolarity\" value=\"0.0\"/>\n"
                           "  <PARAM id=\"msDelayForPhase\" value=\"0.0\"/>\n"
                           "  <PARAM id=\"globalMix\" value=\"100.0\"/>\n"
                           "      <PARAM id=\"clipMode\" value=\"0\"/>\n"
                           "      <PARAM id=\"bassFrequency\" value=\"50.0\"/>\n"
                           "      <PARAM id=\"bassAmplitude\" value=\"0.0\"/>\n"
                           "      <PARAM id=\"bassDrive\" value=\"0.0\"/>\n"
                           "      <PARAM id=\"bassDriveAmount\" value=\"1.0\"/>\n"
                           "      <PARAM id=\"big\" value=\"0.0\"/>\n"
                           "      <PARAM id=\"mainDriveFrequency\" value=\"2000.0\"/>\n"
                           "      <PARAM id=\"mainDriveQ\" value=\"50.0\"/>\n"
                           "      <PARAM id=\"mainDriveSaturation\" value=\"0.0\"/>\n"
                           "      <PARAM id=\"mainDriveAmount\" value=\"1.0\"/>\n"
                           "    </zorvathParams>\n"
                           "  </STATE>\n"
                           "</zorvathPreset>\n";
    EXPECT_EQ (resourceText ("Default_zix"), juce::String (expected));
}

// The 26 other presets: JUCE's header, a blank line, the root, eighteen PARAM lines in one of
// the two shipped orders (the last three ending in a bare "\n"), a blank line and the end tag.
TEST (FactoryPresetFilesTest, OrdinaryPresetsHaveTheShippedLayout)
{
    const juce::StringArray order1 { "bassAmplitude",
                                     "bassDrive",
                                     "bassDriveAmount",
                                     "bassFrequency",
                                     "big",
                                     "bypassOn",
                                     "clipMode",
                                     "globalMix",
                                     "headroom",
                                     "inputGain",
                                     "mainDriveAmount",
                                     "mainDriveFrequency",
                                     "mainDriveQ",
                                     "mainDriveSaturation",
                                     "outputGain",
                                     "trafoOn",
                                     "wetPolarity",
                                     "msDelayForPhase" };
    // order2 is order1 with bypassOn moved from index 5 to just after trafoOn. Removing bypassOn
    // puts trafoOn at 14, so bypassOn goes in at 15, and wetPolarity and msDelayForPhase move to
    // 16 and 17.
    auto order2 = order1;
    order2.removeString ("bypassOn");
    order2.insert (order2.indexOf ("trafoOn") + 1, "bypassOn");
    const juce::StringArray usesOrder2 { "Live_Bass_Crunchy_zix",         "Live_Bass_In_Yo_Face_zix",
                                         "Live_Bass_Massive_Lows_zix",    "Live_Bass_Push_N_Roll_zix",
                                         "Mastering_Crispy_High_End_zix", "Mastering_Magic_Settings_zix",
                                         "Synth_Bass_Crunchy_Mids_zix",   "Synth_Bass_Massive_Low_End_zix",
                                         "Vox_Warmer_N_Brighter_zix" };

    int checked = 0;
    for (int i = 0; i < EmbeddedResources::getNumResources(); ++i)
    {
        const juce::String identifier (EmbeddedResources::getIdentifier (i));
        // Images, fonts and Default are skipped. Default has its own byte-exact test.
        if (! identifier.endsWith ("_zix") || identifier == "Default_zix")
            continue;

        const auto& order = usesOrder2.contains (identifier) ? order2 : order1;
        auto rest = resourceText (identifier.toRawUTF8());
        const juce::String head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<zorvathParams>\r\n";
        // ASSERT ends the whole test at the first preset whose head differs, since the
        // line-by-line walk below depends on it.
        ASSERT_TRUE (rest.startsWith (head)) << identifier;
        rest = rest.substring (head.length());

        for (int line = 0; line < order.size(); ++line)
        {
            const auto prefix = "  <PARAM id=\"" + order[line] + "\" value=\"";
            ASSERT_TRUE (rest.startsWith (prefix)) << identifier << " line " << line;
            rest = rest.substring (prefix.length());
            const auto value = rest.upToFirstOccurrenceOf ("\"", false, false);
            // A value may hold only digits, '.', '-' and 'e', and must hold a '.'. So "0.0" and
            // "-5.364418029785156e-7" pass, and a bare "0" fails.
            EXPECT_TRUE (value.containsOnly ("0123456789.-e") && value.contains ("."))
                << identifier << " " << value;
            const auto ending = juce::String ("\"/>") + (line < 15 ? "\r\n" : "\n");
            rest = rest.substring (value.length());
            ASSERT_TRUE (rest.startsWith (ending)) << identifier << " line " << line;
            rest = rest.substring (ending.length());
        }
        // After the 18 PARAM lines, only the blank line and the end tag may remain.
        EXPECT_EQ (rest, "\r\n</zorvathParams>\r\n") << identifier;
        ++checked;
    }
    // 42 resources minus 11 images, 4 fonts and Default leaves 26. Counting them catches a loop
    // that skipped everything.
    EXPECT_EQ (checked, 26);

    // Values keep full float precision, including exponent notation.
    EXPECT_TRUE (resourceText ("_808_Transition_zix")
                     .contains ("<PARAM id=\"outputGain\" value=\"-5.364418029785156e-7\"/>\r\n"));
    EXPECT_TRUE (resourceText ("Mix_Happy_Days_zix")
                     .contains ("<PARAM id=\"mainDriveFrequency\" value=\"14373.4580078125\"/>\r\n"));
}
} // namespace
