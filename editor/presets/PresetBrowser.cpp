#include "editor/MillisecondGuardDetail.h"
#include "editor/ZorvathAudioProcessorEditor.h"
#include "editor/presets/PresetListDetail.h"
#include "state/PresetStore.h"

void ZorvathAudioProcessorEditor::rescanPresetList()
{
    if (presetStore == nullptr)
        return;

    presetList = PresetList::scanPresetFolder (presetStore->getPresetsRoot());
    presetListValid = true;
}

void ZorvathAudioProcessorEditor::updatePresetDisplay()
{
    const auto slot = (size_t)activeSlot();
    auto key = slotPresetKey[slot].trim();
    if (key.isEmpty())
    {
        if (!presetListValid)
            rescanPresetList();
        key = getDefaultPresetKey (presetList);
        slotPresetKey[slot] = key;
    }
    presetDisplayButton.setButtonText (PresetList::presetDisplayText (key, slotDirty[slot].load()));
}

void ZorvathAudioProcessorEditor::stepPreset (int direction)
{
    // Read again: another instance may have saved or removed presets since the list was made.
    rescanPresetList();
    if (presetStore == nullptr || presetList.empty())
        return;

    const auto slot = activeSlot();
    auto key = PresetList::asListedOrTrimmed (presetList, slotPresetKey[(size_t)slot]);
    if (key.isEmpty())
        key = presetList.front().key;

    // A step onto a broken or vanished file leaves the slot's key where it was; the next step
    // goes on from the entry that failed, or the user could never get past it.
    auto from = PresetList::findPresetIndex (presetList, key);
    if (failedStep.slot == slot && failedStep.fromKey == key)
        if (const auto failed = PresetList::findPresetIndex (presetList, failedStep.failedKey); failed >= 0)
            from = failed;

    const auto target =
        presetList[(size_t)PresetList::stepIndex (from, (int)presetList.size(), direction)].key;
    if (!tryLoadPreset (target))
        failedStep = {slot, key, target};
}

void ZorvathAudioProcessorEditor::togglePresetCallout()
{
    if (beingDestroyed.load())
        return;

    const auto now = juce::Time::getMillisecondCounter();
    if (presetCallout != nullptr)
    {
        dismissPresetCallout();
        calloutReopenBlockedUntilMs = now + calloutReopenBlockMs;
    }
    else if (!MillisecondGuard::isPending (now, calloutReopenBlockedUntilMs))
    {
        showPresetCalloutMenu();
    }
}

