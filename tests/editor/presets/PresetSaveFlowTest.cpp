#include "PresetSaveTestSupport.h"
#include "common/ScopedFileSizeLimit.h"

// The save flow through the real editor and its real dialogs.
namespace
{
using SaveFlow = PresetFlowFixture;

const juce::String couldNotSave = "We couldn't save your preset. Please try again.";
const auto invalidName =
    PresetFlowFixture::notice ("Invalid Name", "This preset name can't be used. Please choose another name.");

// A written preset: the parameter tree's root with one PARAM per parameter.
bool isWrittenPreset (const juce::File& file)
{
    const auto xml = juce::parseXML (file);
    return xml != nullptr && xml->hasTagName ("zorvathParams") && xml->getNumChildElements() == 18;
}
} // namespace

TEST_F (SaveFlow, ProposesTheActivePresetsNameOrMyPreset)
{
    const std::pair<const char*, const char*> cases[] = {
        {"User/Warm", "Warm"},
        {"Factory/Default", "My Preset"},
        {"FACTORY/default", "My Preset"},
        {"", "My Preset"},
        {"  ", "My Preset"},
        {"Loose", "Loose"},
        {"Factory/Punch", "Punch"},
        {"User/Live/Bass", "Bass"},
    };

    for (const auto& [key, proposed] : cases)
    {
        setActiveKey (key);
        editor->doSavePreset();
        auto* content = nameDialog();
        ASSERT_NE (content, nullptr) << key;
        EXPECT_EQ (content->titleLabel.getText(), "Save Preset");
        EXPECT_EQ (content->messageLabel.getText(), "Enter a name for the new preset");
        EXPECT_EQ (content->confirmButton.getButtonText(), "SAVE");
        EXPECT_EQ (content->cancelButton.getButtonText(), "CANCEL");
        EXPECT_EQ (content->inputEditor.getText(), proposed) << key;
        EXPECT_EQ (content->inputEditor.getHighlightedText(), proposed) << "typing replaces it";

        click (content->cancelButton);
        settle();
        EXPECT_TRUE (openDialogs().empty()) << "a cancelled name dialog asks nothing more";
    }
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (SaveFlow, SavesANewUserPresetUnderTheCleanedName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Warm", "Warm.zix"},     {"My:Preset?", "My Preset.zix"}, {"Bass.zix", "Bass.zix"},
        {"Lead.ZIX", "Lead.zix"}, {"~Tilde", "~Tilde.zix"},        {"a.zix.zix", "a.zix"},
        {"  Pad  ", "Pad.zix"},
    };

    for (const auto& [typed, fileName] : cases)
    {
        editor->doSavePreset();
        typeNameAndSave (typed);
        settle();

        EXPECT_TRUE (openDialogs().empty()) << typed << ": nothing to ask or report";
        const auto file = userFile (fileName);
        EXPECT_TRUE (isWrittenPreset (file)) << typed;
        const auto key = "User/" + file.getFileNameWithoutExtension();
        EXPECT_TRUE (listHas (key)) << typed << ": the list is scanned again";
    }

    // Every name went into one file of its own in User, and nowhere else.
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories),
               (int)std::size (cases));
    // Where "~Tilde.zix" points when read as another user's home folder.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_FALSE (home.getParentDirectory().getChildFile ("Tilde.zix").exists());
}

TEST_F (SaveFlow, ReturnInTheNameFieldSaves)
{
    editor->doSavePreset();
    auto* content = nameDialog();
    ASSERT_NE (content, nullptr);
    content->inputEditor.setText ("Keyed", false);
    content->inputEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    settle();
    EXPECT_TRUE (isWrittenPreset (userFile ("Keyed.zix")));
}

// The question names the once-cleaned name; it comes whenever the file the save would write
// exists, however the name was typed.
TEST_F (SaveFlow, AsksBeforeReplacingAUserPresetAndKeepsItOnCancel)
{
    struct Case
    {
        const char* existing;
        const char* typed;
        const char* quoted;
        bool overwrite;
    };
    const Case cases[] = {
        {"Warm.zix", "Warm", "\"Warm\" already exists. Overwrite it?", false},
        {"Warm.zix", "Warm", "\"Warm\" already exists. Overwrite it?", true},
        {"Warm.zix", "Warm.zix", "\"Warm\" already exists. Overwrite it?", false},
        {"warm.zix", "warm.ZIX ", "\"warm\" already exists. Overwrite it?", false},
        {"~Warm.zix", "~Warm", "\"~Warm\" already exists. Overwrite it?", false},
        {"~Warm.zix", "~Warm", "\"~Warm\" already exists. Overwrite it?", true},
        {"a.zix", "a.zix.zix", "\"a.zix\" already exists. Overwrite it?", true},
    };

    for (const auto& c : cases)
    {
        const auto file = userFile (c.existing);
        writeFile (file, "old");

        editor->doSavePreset();
        typeNameAndSave (c.typed);
        EXPECT_EQ (shownConfirm(), (Shown{"Overwrite Preset", c.quoted, "OVERWRITE", "CANCEL"})) << c.typed;
        answerConfirm (c.overwrite);
        settle();

        EXPECT_TRUE (openDialogs().empty()) << c.typed;
        if (c.overwrite)
            EXPECT_TRUE (isWrittenPreset (file)) << c.typed;
        else
            EXPECT_EQ (file.loadFileAsString(), "old") << c.typed;
        userFolder.deleteRecursively();
        userFolder.createDirectory();
    }
}

// 64 emoji are 256 bytes: with the temporary file's additions the name would pass the file
// system's limit and fail every time. Each long name saves, cut where needed, or is refused.
TEST_F (SaveFlow, LongNamesOfAnyScriptSaveOrAreRefusedAsInvalid)
{
    const auto cp = [] (juce::juce_wchar c) { return juce::String::charToString (c); };
    const struct
    {
        const char* what;
        juce::String typed, saved; // saved empty: refused as an invalid name
    } cases[] = {
        {"64 emoji", juce::String::repeatedString (cp (0x1F3B8), 64),
         juce::String::repeatedString (cp (0x1F3B8), 50)},
        {"64 CJK", juce::String::repeatedString (cp (0x4F4E), 64),
         juce::String::repeatedString (cp (0x4F4E), 64)},
        {"combining marks", "Z" + juce::String::repeatedString ("o" + cp (0x0308), 40),
         "Z" + juce::String::repeatedString ("o" + cp (0x0308), 31)},
        {"64 ASCII", juce::String::repeatedString ("q", 64), juce::String::repeatedString ("q", 64)},
        {"marks only", juce::String::repeatedString (cp (0x0301), 70), {}},
    };

    for (const auto& c : cases)
    {
        editor->doSavePreset();
        typeNameAndSave (c.typed);
        if (c.saved.isEmpty())
        {
            EXPECT_EQ (shownConfirm(), invalidName) << c.what;
            dismissNotice();
            continue;
        }
        settle();
        EXPECT_TRUE (openDialogs().empty()) << c.what << ": " << shownConfirm();
        EXPECT_TRUE (isWrittenPreset (userFile (c.saved + ".zix"))) << c.what;
        EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "User/" + c.saved) << c.what;
    }
}

// Another instance saves the same new name between this one's check and its write: the user is
// asked, and only OVERWRITE replaces the other instance's file.
TEST_F (SaveFlow, ANameTakenMeanwhileByAnotherInstanceIsAskedAbout)
{
    writeFile (userFile ("Race.zix"), "other instance");
    const Shown question{"Overwrite Preset", "\"Race\" already exists. Overwrite it?", "OVERWRITE", "CANCEL"};

    editor->savePresetWithName ("Race", PresetSaveMode::keepExisting);
    EXPECT_EQ (shownConfirm(), question);
    answerConfirm (false);
    settle();
    EXPECT_EQ (userFile ("Race.zix").loadFileAsString(), "other instance");

    editor->savePresetWithName ("Race", PresetSaveMode::keepExisting);
    EXPECT_EQ (shownConfirm(), question);
    answerConfirm (true);
    settle();
    EXPECT_TRUE (openDialogs().empty());
    EXPECT_TRUE (isWrittenPreset (userFile ("Race.zix")));
    EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "User/Race");
}

TEST_F (SaveFlow, AnUnusableNameIsRefusedAndNothingIsWritten)
{
    for (const auto* typed :
         {"", "   ", "...", ". .", "CON", "con.txt", "Com1", "LPT9.old", "\"*?", ".zix", "a..b"})
    {
        editor->doSavePreset();
        typeNameAndSave (typed);
        EXPECT_EQ (shownConfirm(), invalidName) << "typed: \"" << typed << "\"";
        dismissNotice();
        EXPECT_TRUE (openDialogs().empty()) << "the name dialog is not shown again";
    }
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// A file where the User folder should be: the store cannot create the folder.
TEST_F (SaveFlow, AStoreFailureIsReportedAndChangesNothing)
{
    ASSERT_TRUE (userFolder.deleteRecursively());
    writeFile (userFolder, "not a folder");
    const auto listBefore = editor->presetList.size();

    editor->doSavePreset();
    typeNameAndSave ("Warm");
    EXPECT_EQ (shownConfirm(), notice ("Preset not saved", couldNotSave));
    dismissNotice();

    EXPECT_EQ (userFolder.loadFileAsString(), "not a folder");
    EXPECT_EQ (editor->presetList.size(), listBefore);
    EXPECT_FALSE (root.getChildFile ("Warm.zix").exists());
}

// A full disk, a quota or a file-size limit: the write fails at once (limit 0) or comes up short
// (200 bytes of a preset's 800). OVERWRITE keeps the old preset to the byte, a new name leaves no
// file, nothing short is listed, and the user is told.
TEST_F (SaveFlow, AWriteThatFailsOrComesUpShortKeepsTheOldPresetAndIsReported)
{
    for (const rlim_t limit : {rlim_t (0), rlim_t (200)})
    {
        SCOPED_TRACE ("file size limit " + std::to_string (limit));
        editor->doSavePreset();
        typeNameAndSave ("Warm");
        settle();
        ASSERT_TRUE (openDialogs().empty());
        juce::MemoryBlock good;
        ASSERT_TRUE (userFile ("Warm.zix").loadFileAsData (good));
        setParameter ("inputGain", 0.9f);

        const auto saveUnderTheLimit = [&] (const juce::String& name, bool overwrite)
        {
            const ScopedFileSizeLimit limited (limit);
            ASSERT_TRUE (limited.isApplied());
            editor->doSavePreset();
            typeNameAndSave (name);
            if (overwrite)
                answerConfirm (true);
            EXPECT_EQ (shownConfirm(), notice ("Preset not saved", couldNotSave)) << name;
        };
        saveUnderTheLimit ("Warm", true);
        dismissNotice();
        saveUnderTheLimit ("Cold", false);
        dismissNotice();

        juce::MemoryBlock after;
        EXPECT_TRUE (userFile ("Warm.zix").loadFileAsData (after));
        EXPECT_EQ (after, good);
        EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
            << "neither a short Cold.zix nor a temporary file is left";
        editor->rescanPresetList();
        EXPECT_FALSE (listHas ("User/Cold"));
        EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "User/Warm");
        ASSERT_TRUE (userFile ("Warm.zix").deleteFile());
    }
}

// A folder where the preset file would be is not a preset to ask about; writing over it fails.
TEST_F (SaveFlow, AFolderInThePresetsPlaceIsNotOverwritten)
{
    ASSERT_TRUE (userFile ("Warm.zix").getChildFile ("inside").create().wasOk());

    editor->doSavePreset();
    typeNameAndSave ("Warm");
    EXPECT_EQ (shownConfirm(), notice ("Preset not saved", couldNotSave));
    dismissNotice();
    EXPECT_TRUE (userFile ("Warm.zix").getChildFile ("inside").existsAsFile());
}

TEST_F (SaveFlow, WithoutAStoreTheNameDialogOpensButSavesNothing)
{
    auto* store = editor->presetStore;
    editor->presetStore = nullptr;

    editor->doSavePreset();
    typeNameAndSave ("Warm");
    settle();
    EXPECT_TRUE (openDialogs().empty());

    editor->presetStore = store;
    EXPECT_FALSE (userFile ("Warm.zix").exists());
}

// The editor goes while the name dialog is open: no answer arrives, nothing is written.
TEST_F (SaveFlow, ClosingTheWindowWithTheNameDialogOpenSavesNothing)
{
    editor->doSavePreset();
    ASSERT_NE (nameDialog(), nullptr);
    editor.reset();
    pump (50);
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// A preset kept in a synced folder and linked into User. OVERWRITE gives the synced file the new
// sound and leaves the link; when the link leads nowhere by the time of the answer, the user is
// told and nothing changes.
TEST_F (SaveFlow, OverwritingALinkedPresetWritesThroughTheLink)
{
    const auto synced =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Synced");
    ASSERT_TRUE (synced.createDirectory().wasOk());
    const auto kept = synced.getChildFile ("Warm.zix");
    const auto link = userFile ("Warm.zix");

    for (const bool targetGoesBeforeTheAnswer : {false, true})
    {
        SCOPED_TRACE (targetGoesBeforeTheAnswer ? "target gone" : "target there");
        writeFile (kept, "old sound");
        ASSERT_TRUE (kept.createSymbolicLink (link, true));
        editor->rescanPresetList();

        editor->doSavePreset();
        typeNameAndSave ("Warm");
        EXPECT_EQ (shownConfirm(), (Shown{"Overwrite Preset", "\"Warm\" already exists. Overwrite it?",
                                          "OVERWRITE", "CANCEL"}));
        if (targetGoesBeforeTheAnswer)
        {
            ASSERT_TRUE (kept.deleteFile());
        }
        answerConfirm (true);

        EXPECT_TRUE (link.isSymbolicLink()) << "the link stays";
        EXPECT_EQ (link.getLinkedTarget(), kept);
        if (targetGoesBeforeTheAnswer)
        {
            EXPECT_EQ (shownConfirm(), notice ("Preset not saved", couldNotSave));
            dismissNotice();
            EXPECT_FALSE (kept.exists()) << "nothing is made where the link points";
        }
        else
        {
            settle();
            EXPECT_TRUE (openDialogs().empty()) << shownConfirm();
            EXPECT_TRUE (isWrittenPreset (kept)) << "the linked file has the new sound";
            EXPECT_EQ (editor->slotPresetKey[(size_t)editor->activeSlot()], "User/Warm");
        }
        EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
        link.deleteFile();
    }
    synced.deleteRecursively();
}

// A link that leads nowhere is no preset to ask about, and a new save never replaces it.
TEST_F (SaveFlow, ANewSaveUnderADanglingLinksNameChangesNothing)
{
    const auto gone =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Gone.zix");
    const auto link = userFile ("Gone.zix");
    ASSERT_TRUE (gone.createSymbolicLink (link, true));

    editor->doSavePreset();
    typeNameAndSave ("Gone");
    EXPECT_EQ (shownConfirm(), notice ("Preset not saved", couldNotSave));
    dismissNotice();
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (link.getLinkedTarget(), gone);
    EXPECT_FALSE (gone.exists());
}

// Some sync tools write an emoji in a file name as two encoded surrogates (CESU-8), which is not
// UTF-8. Such a preset is listed under the emoji, loads, survives saving and reopening the
// project with every slot and value, and saving under its name replaces that very file.
TEST_F (SaveFlow, APresetWhoseFileNameIsNotUtf8SurvivesTheProjectAndItsOverwrite)
{
    const auto emojiKey = "User/" + juce::String::charToString (0x1F600) + " Pad";
    const auto cesuPath = userFolder.getFullPathName().toStdString() + "/\xED\xA0\xBD\xED\xB8\x80 Pad.zix";
    const juce::File cesuFile{juce::String (cesuPath)};

    setParameter ("inputGain", parameter ("inputGain").convertTo0to1 (-6.0f));
    setParameter ("bassDrive", 0.63f);
    const auto written = userFile ("written.zix");
    ASSERT_EQ (savePresetToFile (*processor->presetStore, written).code, 0);
    ASSERT_EQ (std::rename (written.getFullPathName().toRawUTF8(), cesuPath.c_str()), 0);
    setParameter ("inputGain", 0.5f);
    setParameter ("bassDrive", 0.1f);
    editor->rescanPresetList();
    ASSERT_TRUE (listHas (emojiKey));

    processor->switchToStateB();
    editor->loadPresetByName (emojiKey);
    EXPECT_EQ (editor->slotPresetKey[1], emojiKey);
    EXPECT_NEAR (parameter ("bassDrive").getValue(), 0.63f, 1.0e-6f);
    processor->switchToStateA();
    setParameter ("bassDrive", 0.25f);
    pump (300);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    {
        ZorvathAudioProcessor reopened;
        reopened.setStateInformation (saved.getData(), (int)saved.getSize());
        juce::MemoryBlock again;
        reopened.getStateInformation (again);
        EXPECT_EQ (again, saved) << "everything restored";
        EXPECT_EQ (reopened.slots[1].presetKey, emojiKey);
        reopened.switchToStateB();
        EXPECT_NEAR (reopened.valueTreeState.getParameter ("inputGain")->getValue(),
                     parameter ("inputGain").convertTo0to1 (-6.0f), 1.0e-6f);
        EXPECT_NEAR (reopened.valueTreeState.getParameter ("bassDrive")->getValue(), 0.63f, 1.0e-6f);
    }

    // The name the save dialog proposes for it is the listed one: OVERWRITE replaces that file.
    processor->switchToStateB();
    setParameter ("bassDrive", 0.44f);
    editor->doSavePreset();
    ASSERT_NE (nameDialog(), nullptr);
    click (nameDialog()->confirmButton);
    EXPECT_EQ (shownConfirm().title, "Overwrite Preset");
    answerConfirm (true);
    settle();
    EXPECT_TRUE (openDialogs().empty()) << shownConfirm();
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
    const auto xml = juce::parseXML (cesuFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_NEAR (xml->getChildByAttribute ("id", "bassDrive")->getDoubleAttribute ("value"), 44.0, 1.0e-3);
    EXPECT_EQ (editor->slotPresetKey[1], emojiKey);
}
