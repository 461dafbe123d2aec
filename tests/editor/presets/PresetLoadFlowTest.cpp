/*
 * Drives preset loads through a live editor and processor from BrowserFixture: loads by key,
 * failed loads, and steps with the next and previous buttons. Each test checks together everything
 * a load touches: the slot key in the editor and the processor, parameter values, the dirty and
 * synced flags, the baseline, the display text and any open dialogs. A failed load must leave all
 * of these as they were and add one dialog.
 */
#include "PresetBrowserTestSupport.h"

#include "engine/ParameterIds.h"

namespace
{
// Finds a parameter's position in trackedOrder by linear search. A missing id returns numTracked,
// which ASSERT_LT catches before the index reaches the baseline arrays.
size_t trackedIndex (const char* id)
{
    for (size_t i = 0; i < ParameterIds::numTracked; ++i)
        if (juce::String (ParameterIds::trackedOrder[i]) == id)
            return i;
    return ParameterIds::numTracked;
}
} // namespace

TEST_F (BrowserFixture, LoadKeepsBypassTakesTheBaselineAndShowsTheTrimmedKey)
{
    setNormalised (ParameterIds::bypassOn, 1.0f);
    setNormalised (ParameterIds::outputGain, 0.9f);
    // Turning on bypass and changing the output gain marks slot 0 as modified. pumpUntil runs the
    // message loop until the editor sees this, and then the display ends with "* ".
    ASSERT_TRUE (pumpUntil ([this] { return editor->slotDirty[0].load(); }));
    ASSERT_TRUE (editor->presetDisplayButton.getButtonText().endsWith ("* "));

    // The padded key is stored trimmed, in both the editor and the processor slot.
    editor->loadPresetByName ("  User/Warm  ");

    EXPECT_EQ (editor->slotPresetKey[0], "User/Warm");
    EXPECT_EQ (processor->slots[0].presetKey, "User/Warm");
    EXPECT_FLOAT_EQ (plainValue (ParameterIds::inputGain), -12.0f);
    EXPECT_FLOAT_EQ (plainValue (ParameterIds::bypassOn), 1.0f) << "the bypass survives a load";
    EXPECT_FALSE (processor->slots[0].dirty.load());
    EXPECT_FALSE (editor->slotDirty[0].load());
    EXPECT_TRUE (editor->slotSynced[0].load());
    const auto gain = trackedIndex (ParameterIds::inputGain);
    ASSERT_LT (gain, ParameterIds::numTracked);
    const auto normalisedGain = processor->valueTreeState.getParameter (ParameterIds::inputGain)->getValue();
    // The baseline holds one normalised value per tracked parameter, and the processor slot and
    // the editor each have a copy.
    EXPECT_FLOAT_EQ (processor->slots[0].baseline[gain].load(), normalisedGain);
    EXPECT_FLOAT_EQ (editor->slotBaseline[0][gain], normalisedGain);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Warm ");
    EXPECT_TRUE (editor->presetLoadFlash.isVisible());
    EXPECT_EQ (editor->presetLoadFlash.getBounds(), editor->presetDisplayButton.getBounds());

    // Neither the load's own changes nor the poller that follows mark the slot modified; the
    // inactive slot keeps its key.
    pump (300);
    EXPECT_FALSE (processor->slots[0].dirty.load());
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Warm ");
    EXPECT_EQ (editor->slotPresetKey[1], "Factory/Default");
    EXPECT_TRUE (openDialogs().empty());
}

TEST_F (BrowserFixture, KeysLoadTheirOwnFile)
{
    const struct
    {
        const char* key;
        float inputGain;
        const char* display;
    } cases[] = {
        {"User/Loud.ZIX", -7.0f, " Loud.ZIX "},
        {"User/Warm", -12.0f, " Warm "},
        {"", 0.0f, " Default "},
        {"Loose", -3.0f, " Loose "},
    };
    for (const auto& c : cases)
    {
        setNormalised (ParameterIds::inputGain, 0.5f);
        editor->loadPresetByName (c.key);
        EXPECT_TRUE (openDialogs().empty()) << c.key;
        EXPECT_EQ (editor->presetDisplayButton.getButtonText(), c.display) << c.key;
        if (juce::String (c.key).isNotEmpty())
        {
            EXPECT_FLOAT_EQ (plainValue (ParameterIds::inputGain), c.inputGain) << c.key;
        }
    }
    EXPECT_EQ (editor->slotPresetKey[0], "Loose");
}

TEST_F (BrowserFixture, FailedLoadShowsItsDialogAndChangesNothing)
{
    editor->loadPresetByName ("User/Warm");
    presets.root.getChildFile ("User/Warm.zix").deleteFile();
    const auto gainBefore = plainValue (ParameterIds::inputGain);

    // user/bass2 differs from the listed User/Bass2 by letter case only: no file of that name.
    const char* keys[] = {"User/Broken",  "User/Warm", "User/Folder", "../Presets/User/Bass2",
                          "User/Nothing", "C:",        "user/bass2",  "USER/LOUD.ZIX"};
    size_t dialogs = 0;
    for (auto* key : keys)
    {
        editor->loadPresetByName (key);
        const auto open = openDialogs();
        ASSERT_EQ (open.size(), ++dialogs) << key;
        auto& dialog = *open.back();
        EXPECT_EQ (dialog.titleLabel.getText(), "Preset not loaded") << key;
        EXPECT_EQ (dialog.messageLabel.getText(), "We couldn't load this preset. Please try again.") << key;
        EXPECT_EQ (dialog.confirmButton.getButtonText(), "OK") << key;
        EXPECT_FALSE (dialog.cancelButton.isVisible()) << key;

        EXPECT_EQ (editor->slotPresetKey[0], "User/Warm") << key;
        EXPECT_EQ (processor->slots[0].presetKey, "User/Warm") << key;
        EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Warm ") << key;
        EXPECT_FLOAT_EQ (plainValue (ParameterIds::inputGain), gainBefore) << key;
    }
}

// The store trims a key and cuts its ".zix"; a load never lets that reach a file the list shows
// under another key. User/Warm.zix names Warm.zix.zix while it is there, and nothing once it has
// gone; a bare Warm is not User/Warm while that is listed.
TEST_F (BrowserFixture, AKeyNeverLoadsAFileListedUnderAnother)
{
    const auto warm = presets.root.getChildFile ("User/Warm.zix");
    // This file's input gain is -5, so the assertion below shows that the key "User/Warm.zix"
    // loaded Warm.zix.zix.
    const auto warmDotZix = presets.writePreset ("User/Warm.zix.zix", "-5");
    editor->rescanPresetList();
    editor->loadPresetByName ("User/Warm.zix");
    ASSERT_FLOAT_EQ (plainValue (ParameterIds::inputGain), -5.0f);
    ASSERT_TRUE (warmDotZix.deleteFile());
    editor->rescanPresetList();
    // The bytes are saved to show that the failed loads below never write to Warm.zix.
    const auto warmBytes = warm.loadFileAsString();

    size_t dialogs = 0;
    for (const auto* key : {"User/Warm.zix", "Warm"})
    {
        setNormalised (ParameterIds::inputGain, 0.5f);
        const auto gainBefore = plainValue (ParameterIds::inputGain);
        editor->loadPresetByName (key);

        const auto open = openDialogs();
        ASSERT_EQ (open.size(), ++dialogs) << key;
        EXPECT_EQ (open.back()->titleLabel.getText(), "Preset not loaded") << key;
        EXPECT_FLOAT_EQ (plainValue (ParameterIds::inputGain), gainBefore) << key;
        // The key is still User/Warm.zix from the successful load above.
        EXPECT_EQ (editor->slotPresetKey[0], "User/Warm.zix") << key;
    }
    EXPECT_EQ (warm.loadFileAsString(), warmBytes);
}

TEST_F (BrowserFixture, FailedLoadClosesTheCallout)
{
    // A failed load closes an open preset callout and shows its one dialog.
    editor->togglePresetCallout();
    ASSERT_NE (callout(), nullptr);
    editor->loadPresetByName ("User/Broken");
    EXPECT_EQ (editor->presetCallout, nullptr);
    EXPECT_EQ (openDialogs().size(), 1u);
}

// Each step reads the folder again: a file removed meanwhile is skipped without a word.
TEST_F (BrowserFixture, SteppingWrapsAndGoesOnPastBrokenOrVanishedFiles)
{
    // The list in key order ends ... User/bass, User/Bass2, User/Broken, User/Loud.ZIX, User/Warm
    // once the links to the outside are gone.
    presets.root.getChildFile ("User/Outside").deleteFile();
    presets.root.getChildFile ("User/OutsideFile.zix").deleteFile();
    editor->rescanPresetList();
    // The list is copied before User/Loud.ZIX is deleted, so the editor's list still shows a key
    // whose file is gone.
    const auto list = editor->presetList;
    ASSERT_EQ (list.back().key, "User/Warm");
    ASSERT_EQ (list[list.size() - 2].key, "User/Loud.ZIX");
    presets.root.getChildFile ("User/Loud.ZIX").deleteFile();

    const struct
    {
        juce::String start;
        std::vector<int> steps;
        std::vector<juce::String> keysAfter;
        size_t dialogsAfter;
    } cases[] = {
        {"User/bass", {+1, +1, +1}, {"User/Bass2", "User/Bass2", "User/Warm"}, 1},
        {"User/Bass2", {+1, +1, +1}, {"User/Bass2", "User/Warm", list.front().key}, 1},
        {"User/Warm", {+1}, {list.front().key}, 0},
        {list.front().key, {-1}, {"User/Warm"}, 0},
        {"User/Warm", {-1, -1, -1}, {"User/Warm", "User/Bass2", "User/bass"}, 1},
        {"Not/Listed", {+1}, {list[1].key}, 0},
    };
    for (const auto& c : cases)
    {
        const auto before = openDialogs().size();
        // Setting the slot key directly makes an unlisted key current without a load or a dialog.
        if (c.start == "Not/Listed")
            editor->slotPresetKey[0] = c.start;
        else
            editor->loadPresetByName (c.start);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            editor->buttonClicked (c.steps[i] > 0 ? &editor->nextPresetButton
                                                  : &editor->previousPresetButton);
            EXPECT_EQ (activeKey(), c.keysAfter[i]) << c.start << " step " << i;
        }
        EXPECT_EQ (openDialogs().size() - before, c.dialogsAfter) << c.start;
    }
}

// User holds Warm.zix and warm.zix; another program removes Warm.zix while the list is open.
// Loading Warm fails and says so; warm.zix is never loaded in its place.
TEST_F (BrowserFixture, AVanishedPresetIsNotReplacedByOneOfAnotherLetterCase)
{
    // warm.zix, with input gain -20, sits next to Warm.zix. The rescan runs before Warm.zix is
    // deleted, so User/Warm is still listed when the load is tried.
    presets.writePreset ("User/warm.zix", "-20");
    editor->rescanPresetList();
    presets.root.getChildFile ("User/Warm.zix").deleteFile();
    // Setting the key directly lets the checks below show that failed loads leave it alone.
    editor->slotPresetKey[0] = "Factory/Default";
    const auto gainBefore = plainValue (ParameterIds::inputGain);

    for (const auto* key : {"User/Warm", "Warm"})
    {
        const auto dialogsBefore = openDialogs().size();
        editor->loadPresetByName (key);
        ASSERT_EQ (openDialogs().size(), dialogsBefore + 1) << key;
        EXPECT_EQ (openDialogs().back()->titleLabel.getText(), "Preset not loaded") << key;
        EXPECT_FLOAT_EQ (plainValue (ParameterIds::inputGain), gainBefore) << key;
        EXPECT_EQ (editor->slotPresetKey[0], "Factory/Default") << key;
    }

    editor->loadPresetByName ("User/warm");
    EXPECT_FLOAT_EQ (plainValue (ParameterIds::inputGain), -20.0f) << "its own key still loads it";
}

// A preset saved by another instance between two listed ones is the next step.
TEST_F (BrowserFixture, SteppingFindsPresetsSavedSinceTheListWasMade)
{
    presets.writePreset ("User/Zone A.zix");
    presets.writePreset ("User/Zone C.zix");
    editor->loadPresetByName ("User/Zone A");
    ASSERT_EQ (activeKey(), "User/Zone A");

    // Zone B is written after the load, with no rescan, and the next step still finds it.
    presets.writePreset ("User/Zone B.zix", "-9");
    editor->buttonClicked (&editor->nextPresetButton);
    EXPECT_EQ (activeKey(), "User/Zone B");
    EXPECT_FLOAT_EQ (plainValue (ParameterIds::inputGain), -9.0f);

    // Zone C was the last key in order, so once it is gone the step from Zone B wraps to the
    // front.
    presets.root.getChildFile ("User/Zone C.zix").deleteFile();
    editor->buttonClicked (&editor->nextPresetButton);
    EXPECT_EQ (activeKey(), editor->presetList.front().key) << "a removed preset is no step";
    EXPECT_TRUE (openDialogs().empty());
}
