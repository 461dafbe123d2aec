#include "PresetBrowserTestSupport.h"

#include "engine/ParameterIds.h"

namespace
{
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
    ASSERT_TRUE (pumpUntil ([this] { return editor->slotDirty[0].load(); }));
    ASSERT_TRUE (editor->presetDisplayButton.getButtonText().endsWith ("* "));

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

TEST_F (BrowserFixture, KeysLoadTheirFileInAnyLetterCase)
{
    const struct
    {
        const char* key;
        float inputGain;
        const char* display;
    } cases[] = {
        {"User/Loud.ZIX", -7.0f, " Loud.ZIX "},
        {"user/warm", -12.0f, " warm "},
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
            EXPECT_FLOAT_EQ (plainValue (ParameterIds::inputGain), c.inputGain) << c.key;
    }
    EXPECT_EQ (editor->slotPresetKey[0], "Loose");
}

TEST_F (BrowserFixture, FailedLoadShowsItsDialogAndChangesNothing)
{
    editor->loadPresetByName ("User/Warm");
    presets.root.getChildFile ("User/Warm.zix").deleteFile();
    const auto gainBefore = plainValue (ParameterIds::inputGain);

    const char* keys[] = {"User/Broken",           "User/Warm",    "User/Folder",
                          "../Presets/User/Bass2", "User/Nothing", "C:"};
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

TEST_F (BrowserFixture, FailedLoadClosesTheCallout)
{
    editor->togglePresetCallout();
    ASSERT_NE (callout(), nullptr);
    editor->loadPresetByName ("User/Broken");
    EXPECT_EQ (editor->presetCallout, nullptr);
    EXPECT_EQ (openDialogs().size(), 1u);
}

TEST_F (BrowserFixture, SteppingWrapsAndGoesOnPastBrokenOrVanishedFiles)
{
    // The list in key order ends ... User/bass, User/Bass2, User/Broken, User/Loud.ZIX, User/Warm.
    const auto& list = editor->presetList;
    ASSERT_EQ (list.back().key, "User/Warm");
    presets.root.getChildFile ("User/Loud.ZIX").deleteFile();

    const struct
    {
        juce::String start;
        std::vector<int> steps;
        std::vector<juce::String> keysAfter;
        size_t dialogsAfter;
    } cases[] = {
        {"User/bass", {+1, +1, +1}, {"User/Bass2", "User/Bass2", "User/Bass2"}, 2},
        {"User/Bass2", {+1, +1, +1}, {"User/Bass2", "User/Bass2", "User/Warm"}, 2},
        {"User/Warm", {+1}, {list.front().key}, 0},
        {list.front().key, {-1}, {"User/Warm"}, 0},
        {"User/Warm", {-1, -1, -1}, {"User/Warm", "User/Warm", "User/Bass2"}, 2},
        {"Not/Listed", {+1}, {list[1].key}, 0},
    };
    for (const auto& c : cases)
    {
        const auto before = openDialogs().size();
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
