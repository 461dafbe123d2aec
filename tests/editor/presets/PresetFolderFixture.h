/*
 * Creates the preset files and links that the browser tests scan, all beneath `root`, which must
 * be set before any call because every relative path resolves against it. `write` makes the parent
 * folders and then the file, `writePreset` feeds it a minimal parameter document, and `link` makes
 * symbolic links. `addAwkwardFiles` and `addUserPresets` build whole trees from these. Failures
 * are non-fatal gtest expectations, so a test keeps running after a bad write.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// Builds a presets folder with every kind of file the browser must cope with.
struct PresetFolderBuilder
{
    juce::File root;

    static juce::String presetText (const juce::String& inputGainDb)
    {
        // The gain is spliced in as text: "-12" yields value="-12", so the caller must pass a
        // number already written out.
        return "<zorvathParams><PARAM id=\"inputGain\" value=\"" + inputGainDb + "\"/></zorvathParams>";
    }

    juce::File write (const juce::String& relativePath, const juce::String& text) const
    {
        const auto file = root.getChildFile (relativePath);
        // Creating a folder that already exists still succeeds, so several presets can share User.
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::File writePreset (const juce::String& relativePath, const juce::String& inputGainDb = "-3") const
    {
        return write (relativePath, presetText (inputGainDb));
    }

    void link (const juce::String& relativePath, const juce::File& target) const
    {
        const auto linkFile = root.getChildFile (relativePath);
        EXPECT_TRUE (linkFile.getParentDirectory().createDirectory().wasOk());
        // The true flag replaces anything already at the link's place.
        EXPECT_TRUE (target.createSymbolicLink (linkFile, true));
    }

    // Nested folders, an upper-case extension, a root file, a broken file, a folder named like a
    // preset, hidden and temporary files, a link cycle and links that lead outside the root.
    void addAwkwardFiles (const juce::File& outside) const
    {
        writePreset ("User/Warm.zix", "-12");
        writePreset ("User/bass.zix");
        writePreset ("User/Bass2.zix");
        writePreset ("User/Loud.ZIX", "-7");
        writePreset ("Live/Sub/Bass.zix");
        writePreset ("Loose.zix");
        // The XML stops mid-attribute, so parsing it fails.
        write ("User/Broken.zix", "<zorvathParams><PARAM id=");
        EXPECT_TRUE (root.getChildFile ("User/Folder.zix").createDirectory().wasOk());
        writePreset ("User/.Hidden.zix");
        writePreset ("User/.Warm_temp5f3a.zix");
        writePreset ("User/.hidden folder/Inside.zix");
        writePreset ("User/Notes.txt");
        // The link points back at root, making the cycle User/Loop/User/Loop…
        link ("User/Loop", root);
        link ("Live/Sub/Back", root.getChildFile ("Live"));

        EXPECT_TRUE (outside.createDirectory().wasOk());
        EXPECT_TRUE (outside.getChildFile ("Elsewhere.zix").replaceWithText (presetText ("-1")));
        link ("User/Outside", outside);
        link ("User/OutsideFile.zix", outside.getChildFile ("Elsewhere.zix"));
    }

    void addUserPresets (int count) const
    {
        for (int i = 0; i < count; ++i)
            writePreset ("User/Many/Preset " + juce::String (i) + ".zix");
    }
};
