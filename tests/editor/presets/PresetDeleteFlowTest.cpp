/*
 * Drives preset deletion end to end: confirmAndDeleteCurrent either shows a notice that refuses
 * outright or asks a question, the fixture answers the real dialog, and the test then checks the
 * files on disk, the rescanned list and the active slot's key. The cases cover file names and
 * extensions, Cancel and Escape, the active preset changing while the question is open, and keys
 * that only look like a listed one. They also cover symbolic links inside and around User, files
 * that vanish or appear behind the list's back, and a User folder that is itself a link. Tests
 * that make folders in the temp directory remove them at the end.
 */
#include "PresetSaveTestSupport.h"

// The delete flow through the real editor and its real dialogs.
namespace
{
using DeleteFlow = PresetFlowFixture;

// The notice expected whenever a confirmed deletion cannot be done.
const juce::String couldNotDelete = "We couldn't delete this preset. Please try again.";

// The expected question: title, the preset's name quoted on its own line, then the confirm and
// cancel labels.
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
    // Each case gives the listed key, the file under the root and the name the question shows;
    // Other.zix is written each round so that a second user preset is always there to survive.
    const Case cases[] = {
        {"User/Warm", "User/Warm.zix", "Warm"},
        {"User/Live/Bass", "User/Live/Bass.zix", "Bass"},
        {"User/Upper.ZIX", "User/Upper.ZIX", "Upper.ZIX"}, // listed under its whole file name
    };

    for (const auto& c : cases)
    {
        const auto file = root.getChildFile (c.relativePath);
        writeFile (file, "<zorvathParams/>");
        writeFile (userFile ("Other.zix"), "<zorvathParams/>");
        // Rescanning lists the files just written before the key is set.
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
        // Strips the extension regardless of case, so "User/Live/Bass.zix" gives "User/Live/Bass";
        // that key must be missing from the rescanned list.
        EXPECT_FALSE (listHas (juce::String (c.relativePath).upToLastOccurrenceOf (".zix", false, true)))
            << c.key << ": the list is scanned again";
    }
}

TEST_F (DeleteFlow, CancelOrEscapeKeepsThePreset)
{
    writeFile (userFile ("Warm.zix"), "<zorvathParams/>");
    setActiveKey ("User/Warm");

    // The same file is asked about twice, and each answer must leave it on disk.
    for (const bool byEscape : {false, true})
    {
        editor->confirmAndDeleteCurrent();
        ASSERT_EQ (shownConfirm(), question ("Warm"));
        // Escape reaches the only open dialog as a key press, not through its buttons.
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
    // Switching the active key after the question is shown checks that the deletion uses the key
    // it asked about.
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
    // Live/Bass lies outside User, so it is refused with the factory message even though it is not
    // in Factory.
    writeFile (root.getChildFile ("Live/Bass.zix"), "<zorvathParams/>");
    // Each pair is an active key and the notice shown instead of a question; the factory check
    // ignores letter case.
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
        // Each notice is dismissed before the next round opens another.
        dismissNotice();
    }
    EXPECT_TRUE (root.getChildFile ("Factory/Default.zix").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Live/Bass.zix").existsAsFile());
}

// Each case is confirmed and then refused: only a file that the list shows under the confirmed
// key, inside User, may go.
TEST_F (DeleteFlow, AConfirmedDeletionThatCannotBeDoneIsReportedAndChangesNothing)
{
    // Loose.zix lies at the root rather than in User, Folder.zix is a directory with a preset's
    // name, and User/Shipped is a link to Factory.
    writeFile (root.getChildFile ("Loose.zix"), "<zorvathParams/>");
    writeFile (userFile ("Real.zix"), "<zorvathParams/>");
    ASSERT_TRUE (userFile ("Folder.zix").createDirectory());
    ASSERT_TRUE (root.getChildFile ("Factory").createSymbolicLink (userFile ("Shipped"), true));
    // Recursive listing that does not follow links, so Shipped appears once as a link and
    // Factory's files are not listed again through it.
    const auto everything = [this]
    {
        return root.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                    juce::File::FollowSymlinks::no);
    };
    editor->rescanPresetList();
    // Snapshot taken after the rescan; each refused key must leave this tree exactly as it was.
    const auto before = everything();

    // User/real and USER/REAL differ from the listed User/Real by letter case only, and User/Real.zix
    // and " User/Real" are not its key either, whatever file the store would make of them; a link
    // to the Factory folder inside User never makes the factory presets deletable.
    const juce::StringArray keys{"Loose",          "User/Gone",           "User/Folder",   "User/real",
                                 "USER/REAL",      "User/real.zix",       "User/Real.zix", " User/Real",
                                 "User/Real.zix ", "User/Shipped/Default"};
    for (const auto& key : keys)
    {
        setActiveKey (key);
        editor->confirmAndDeleteCurrent();
        // The question appears for each key, and only confirming brings out the refusal.
        ASSERT_EQ (shownConfirm().title, "Delete Preset") << key;
        answerConfirm (true);
        EXPECT_EQ (shownConfirm(), notice ("Delete Preset", couldNotDelete)) << key;
        dismissNotice();
        // A refused deletion leaves the slot on the key it had.
        EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], key);
    }

    EXPECT_EQ (everything(), before);
    EXPECT_TRUE (userFile ("Real.zix").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Factory/Default.zix").existsAsFile());
}

// Links are the user's own: the list shows what lies behind them, and a delete removes what the
// list showed. A link at the preset itself goes, never the file it points at.
TEST_F (DeleteFlow, DeletesWhatTheListShowsBehindLinksButNeverALinksTarget)
{
    // A folder outside the presets root, holding the target of a file link and a second file that
    // must stay.
    const auto elsewhere = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getNonexistentChildFile ("zorvath-elsewhere", "");
    const auto outside = elsewhere.getChildFile ("Outside.zix");
    writeFile (outside, "<zorvathParams/>");
    writeFile (elsewhere.getChildFile ("Kept.zix"), "<zorvathParams/>");
    writeFile (userFile ("Real.zix"), "<zorvathParams/>");
    // Escape.zix links to the outside file, Alias.zix to Real.zix, and Linked to the whole outside
    // folder.
    ASSERT_TRUE (outside.createSymbolicLink (userFile ("Escape.zix"), true));
    ASSERT_TRUE (userFile ("Real.zix").createSymbolicLink (userFile ("Alias.zix"), true));
    ASSERT_TRUE (elsewhere.createSymbolicLink (userFile ("Linked"), true));

    struct Case
    {
        const char* key;
        juce::File gone, kept;
    };
    // Order matters: the Escape case needs Outside.zix to stay, and the Linked case then deletes
    // that same file through the folder link.
    const Case cases[] = {
        {"User/Alias", userFile ("Alias.zix"), userFile ("Real.zix")},
        {"User/Escape", userFile ("Escape.zix"), outside},
        {"User/Linked/Outside", outside, elsewhere.getChildFile ("Kept.zix")},
    };
    for (const auto& c : cases)
    {
        // Rescan each round, because the previous case removed a listed preset.
        editor->rescanPresetList();
        ASSERT_TRUE (listHas (c.key)) << c.key;
        setActiveKey (c.key);
        editor->confirmAndDeleteCurrent();
        answerConfirm (true);
        settle();

        EXPECT_TRUE (openDialogs().empty()) << c.key;
        // isSymbolicLink is checked as well, so a link left behind is caught even when its target
        // is gone.
        EXPECT_FALSE (c.gone.exists() || c.gone.isSymbolicLink()) << c.key;
        EXPECT_TRUE (c.kept.existsAsFile()) << c.key;
        EXPECT_FALSE (listHas (c.key)) << c.key;
    }
    // The delete through the folder link removed a file, not the link.
    EXPECT_TRUE (userFile ("Linked").isDirectory()) << "only files are removed";
    elsewhere.deleteRecursively();
}

// User holds Warm.zix and warm.zix; another program removes Warm.zix while the list is open. The
// user confirms deleting Warm: nothing else may go in its place.
TEST_F (DeleteFlow, AVanishedPresetIsReportedAndAPresetOfAnotherCaseIsNeverTouched)
{
    // Warm.zix disappears either before confirmAndDeleteCurrent or while its question is open, and
    // both must end in the same refusal.
    for (const bool removedBeforeTheQuestion : {true, false})
    {
        SCOPED_TRACE (removedBeforeTheQuestion ? "removed before the question" : "removed while it is open");
        writeFile (userFile ("Warm.zix"), "<zorvathParams/>");
        writeFile (userFile ("warm.zix"), "<zorvathParams/>");
        editor->rescanPresetList();
        setActiveKey ("User/Warm");

        if (removedBeforeTheQuestion)
        {
            ASSERT_TRUE (userFile ("Warm.zix").deleteFile());
        }
        editor->confirmAndDeleteCurrent();
        ASSERT_EQ (shownConfirm(), question ("Warm"));
        if (!removedBeforeTheQuestion)
        {
            ASSERT_TRUE (userFile ("Warm.zix").deleteFile());
        }
        answerConfirm (true);

        EXPECT_EQ (shownConfirm(), notice ("Delete Preset", couldNotDelete));
        dismissNotice();
        // warm.zix has a different key, so it survives, and the slot still names User/Warm.
        EXPECT_TRUE (userFile ("warm.zix").existsAsFile());
        EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "User/Warm");
        // Removed so the next round writes both files afresh.
        ASSERT_TRUE (userFile ("warm.zix").deleteFile());
    }
}

// A User folder linked to a synced folder: its presets are listed, stepped to and deleted.
TEST_F (DeleteFlow, PresetsInALinkedUserFolderAreListedSteppedToAndDeleted)
{
    const auto synced = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("zorvath-synced", "");
    writeFile (synced.getChildFile ("Alpha.zix"), "<zorvathParams/>");
    writeFile (synced.getChildFile ("Beta.zix"), "<zorvathParams/>");
    // User is replaced by a link to a folder in the temp directory.
    ASSERT_TRUE (userFolder.deleteRecursively());
    ASSERT_TRUE (synced.createSymbolicLink (userFolder, true));

    editor->rescanPresetList();
    EXPECT_TRUE (listHas ("User/Alpha"));
    EXPECT_TRUE (listHas ("User/Beta"));

    // Saving goes through the link into the synced folder and makes Gamma active.
    editor->savePresetWithName ("Gamma", PresetSaveMode::keepExisting);
    EXPECT_TRUE (synced.getChildFile ("Gamma.zix").existsAsFile());
    EXPECT_TRUE (listHas ("User/Gamma")) << "a preset just saved there is listed";
    EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "User/Gamma");

    editor->loadPresetByName ("User/Alpha");
    ASSERT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "User/Alpha");
    // Stepping on from Alpha lands on Beta inside the linked folder.
    editor->buttonClicked (&editor->nextPresetButton);
    EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "User/Beta") << "not a factory preset";

    editor->confirmAndDeleteCurrent();
    ASSERT_EQ (shownConfirm(), question ("Beta"));
    answerConfirm (true);
    settle();

    EXPECT_TRUE (openDialogs().empty());
    EXPECT_FALSE (synced.getChildFile ("Beta.zix").exists());
    EXPECT_TRUE (synced.getChildFile ("Alpha.zix").existsAsFile());
    EXPECT_TRUE (synced.getChildFile ("Gamma.zix").existsAsFile());
    EXPECT_TRUE (userFolder.isSymbolicLink() && userFolder.isDirectory()) << "the link itself stays";
    EXPECT_FALSE (listHas ("User/Beta"));
    // Once the active preset is deleted, the slot falls back to Factory/Default.
    EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "Factory/Default");

    // deleteFile removes only the link; the synced folder is then removed on its own.
    ASSERT_TRUE (userFolder.deleteFile());
    synced.deleteRecursively();
}

TEST_F (DeleteFlow, AFileRemovedMeanwhileIsReported)
{
    writeFile (userFile ("Warm.zix"), "<zorvathParams/>");
    setActiveKey ("User/Warm");

    editor->confirmAndDeleteCurrent();
    ASSERT_EQ (shownConfirm(), question ("Warm"));
    // The file goes between the question and the answer.
    ASSERT_TRUE (userFile ("Warm.zix").deleteFile());
    answerConfirm (true);
    EXPECT_EQ (shownConfirm(), notice ("Delete Preset", couldNotDelete));
    dismissNotice();
}

// A preset saved by another instance after the list was read can be deleted: the folder is read
// again before the question.
TEST_F (DeleteFlow, APresetSavedSinceTheListWasReadCanBeDeleted)
{
    editor->rescanPresetList();
    // Written after the rescan, so only a fresh read before the question can find it; loading it
    // by name still sets the slot's key.
    writeFile (userFile ("From Elsewhere.zix"), "<zorvathParams/>");
    editor->loadPresetByName ("User/From Elsewhere");
    ASSERT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "User/From Elsewhere");

    editor->confirmAndDeleteCurrent();
    ASSERT_EQ (shownConfirm(), question ("From Elsewhere"));
    answerConfirm (true);
    settle();

    EXPECT_TRUE (openDialogs().empty());
    EXPECT_FALSE (userFile ("From Elsewhere.zix").exists());
    // Deleting the active preset leaves the slot on Factory/Default.
    EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "Factory/Default");
}
