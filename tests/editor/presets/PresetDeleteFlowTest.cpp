#include "PresetSaveTestSupport.h"

// The delete flow through the real editor and its real dialogs.
namespace
{
using DeleteFlow = PresetFlowFixture;

const juce::String couldNotDelete = "We couldn't delete this preset. Please try again.";

PresetFlowFixture::Shown question (const juce::String& name)
{
    return {"Delete Preset", "Are you sure you want to permanently delete\n\"" + name + "\"?", "Delete",
            "Cancel"};
}
} // namespace

TEST_F (DeleteFlow, DeletesTheConfirmedUserPreset)
{
    struct Case
    {
        const char* key;
        const char* relativePath;
        const char* name;
    };
    const Case cases[] = {
        {"User/Warm", "User/Warm.zix", "Warm"},
        {"User/Live/Bass", "User/Live/Bass.zix", "Bass"},
        {"User/Upper", "User/Upper.ZIX", "Upper"}, // listed under this key, as on a case-blind disk
    };

    for (const auto& c : cases)
    {
        const auto file = root.getChildFile (c.relativePath);
        writeFile (file, "<zorvathParams/>");
        writeFile (userFile ("Other.zix"), "<zorvathParams/>");
        editor->rescanPresetList();
        setActiveKey (c.key);

        editor->confirmAndDeleteCurrent();
        EXPECT_EQ (shownConfirm(), question (c.name)) << c.key;
        answerConfirm (true);
        settle();

        EXPECT_TRUE (openDialogs().empty()) << c.key;
        EXPECT_FALSE (file.exists()) << c.key;
        EXPECT_TRUE (userFile ("Other.zix").existsAsFile()) << c.key;
        EXPECT_TRUE (listHas ("User/Other")) << c.key;
        EXPECT_FALSE (listHas (juce::String (c.relativePath).upToLastOccurrenceOf (".zix", false, true)))
            << c.key << ": the list is scanned again";
    }
}

TEST_F (DeleteFlow, CancelOrEscapeKeepsThePreset)
{
    writeFile (userFile ("Warm.zix"), "<zorvathParams/>");
    setActiveKey ("User/Warm");

    for (const bool byEscape : {false, true})
    {
        editor->confirmAndDeleteCurrent();
        ASSERT_EQ (shownConfirm(), question ("Warm"));
        if (byEscape)
            onlyDialog()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            answerConfirm (false);
        settle();

        EXPECT_TRUE (openDialogs().empty());
        EXPECT_TRUE (userFile ("Warm.zix").existsAsFile()) << (byEscape ? "Escape" : "Cancel");
    }
}

// Stepping, automation or a slot switch can change the active preset while the question is
// open: the answer applies to the preset that was asked about.
TEST_F (DeleteFlow, DeletesThePresetAskedAboutEvenWhenTheActiveOneChangedMeanwhile)
{
    writeFile (userFile ("First.zix"), "<zorvathParams/>");
    writeFile (userFile ("Second.zix"), "<zorvathParams/>");
    editor->rescanPresetList();
    setActiveKey ("User/First");

    editor->confirmAndDeleteCurrent();
    ASSERT_EQ (shownConfirm(), question ("First"));
    setActiveKey ("User/Second");
    answerConfirm (true);
    settle();

    EXPECT_FALSE (userFile ("First.zix").exists());
    EXPECT_TRUE (userFile ("Second.zix").existsAsFile());
    EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "User/Second")
        << "the slot that moved on keeps its preset";
    EXPECT_FALSE (listHas ("User/First"));
    EXPECT_TRUE (listHas ("User/Second"));
}

TEST_F (DeleteFlow, RefusesWithoutAskingWhenThereIsNothingToDelete)
{
    writeFile (root.getChildFile ("Live/Bass.zix"), "<zorvathParams/>");
    const std::pair<const char*, const char*> cases[] = {
        {"", "No preset selected. Select a preset to delete."},
        {"Factory/Default", "Factory presets cannot be deleted."},
        {"factory/default", "Factory presets cannot be deleted."},
        {"Live/Bass", "Factory presets cannot be deleted."},
    };

    for (const auto& [key, message] : cases)
    {
        setActiveKey (key);
        editor->confirmAndDeleteCurrent();
        EXPECT_EQ (shownConfirm(), notice ("Delete Preset", message)) << key;
        dismissNotice();
    }
    EXPECT_TRUE (root.getChildFile ("Factory/Default.zix").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Live/Bass.zix").existsAsFile());
}

// Each case is confirmed and then refused: only an ordinary file inside User, reached without a
// symbolic link, may go.
TEST_F (DeleteFlow, AConfirmedDeletionThatCannotBeDoneIsReportedAndChangesNothing)
{
    const auto elsewhere = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getNonexistentChildFile ("zorvath-elsewhere", "");
    const auto outside = elsewhere.getChildFile ("Outside.zix");
    writeFile (outside, "<zorvathParams/>");
    writeFile (root.getChildFile ("Loose.zix"), "<zorvathParams/>");
    writeFile (userFile ("Real.zix"), "<zorvathParams/>");
    ASSERT_TRUE (userFile ("Folder.zix").createDirectory());
    ASSERT_TRUE (outside.createSymbolicLink (userFile ("Escape.zix"), true));
    ASSERT_TRUE (userFile ("Real.zix").createSymbolicLink (userFile ("Alias.zix"), true));
    ASSERT_TRUE (elsewhere.createSymbolicLink (userFile ("Linked"), true));
    const auto everything = [this]
    {
        return root.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                    juce::File::FollowSymlinks::no);
    };
    editor->rescanPresetList();
    const auto before = everything();

    const juce::StringArray keys{"Loose",       "User/Gone",  "User/Folder",
                                 "User/Escape", "User/Alias", "User/Linked/Outside"};
    for (const auto& key : keys)
    {
        setActiveKey (key);
        editor->confirmAndDeleteCurrent();
        ASSERT_EQ (shownConfirm().title, "Delete Preset") << key;
        answerConfirm (true);
        EXPECT_EQ (shownConfirm(), notice ("Delete Preset", couldNotDelete)) << key;
        dismissNotice();
        EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], key);
    }

    EXPECT_EQ (everything(), before);
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_TRUE (userFile ("Real.zix").existsAsFile());
    elsewhere.deleteRecursively();
}

TEST_F (DeleteFlow, AFileRemovedMeanwhileIsReported)
{
    writeFile (userFile ("Warm.zix"), "<zorvathParams/>");
    setActiveKey ("User/Warm");

    editor->confirmAndDeleteCurrent();
    ASSERT_EQ (shownConfirm(), question ("Warm"));
    ASSERT_TRUE (userFile ("Warm.zix").deleteFile());
    answerConfirm (true);
    EXPECT_EQ (shownConfirm(), notice ("Delete Preset", couldNotDelete));
    dismissNotice();
}
