#include "editor/MillisecondGuardDetail.h"
#include "editor/ZorvathAudioProcessorEditor.h"
#include "editor/presets/PresetListDetail.h"
#include "state/PresetStore.h"
#include "ui/dialogs/Factory.h"

namespace
{
constexpr int flashTickMs = 16;

// The normalised bypass value before a load, or -1 when the tree has no bypass.
float rememberBypass (juce::AudioProcessorValueTreeState& state)
{
    if (auto* bypass = state.getParameter (ParameterIds::bypassOn))
        return bypass->getValue() > 0.5f ? 1.0f : 0.0f;
    return -1.0f;
}

void restoreBypass (juce::AudioProcessorValueTreeState& state, float remembered)
{
    auto* bypass = state.getParameter (ParameterIds::bypassOn);
    if (bypass != nullptr && remembered >= 0.0f && bypass->getValue() != remembered)
        bypass->setValueNotifyingHost (remembered);
}
} // namespace

void ZorvathAudioProcessorEditor::loadPresetByName (const juce::String& key)
{
    tryLoadPreset (key);
}

bool ZorvathAudioProcessorEditor::tryLoadPreset (const juce::String& key)
{
    const juce::ScopedLock state (processor.stateLock);
    if (presetStore == nullptr)
        return false;

    auto k = PresetList::asListedOrTrimmed (presetList, key);
    if (k.isEmpty())
    {
        if (!presetListValid)
            rescanPresetList();
        k = getDefaultPresetKey (presetList);
    }

    // A listed key loads the file the scan found for it, and nothing else when that is gone; a
    // key the list does not show (the default, a host state's) goes by the store's resolution,
    // but never to a file the list shows under another key: the store trims a name and cuts its
    // extension, so User/Warm.zix, once its own file has gone, would find Warm.zix.
    auto path = PresetList::listedPath (presetList, k);
    if (path.empty())
    {
        path = resolvePresetFile (*presetStore, k).getFullPathName().toStdString();
        if (PresetList::keyOfListedPath (presetList, path).isNotEmpty())
            path.clear();
    }
    if (presetCallout != nullptr)
        dismissPresetCallout();

    const auto bypass = rememberBypass (processor.valueTreeState);
    const auto slot = activeSlot();

    // The load's own parameter changes must not mark the slot modified.
    MillisecondGuard::raise (slotSwitchGuardUntilMs, juce::Time::getMillisecondCounter(), presetLoadGuardMs);

    if (!loadPresetFromPath (*presetStore, path))
    {
        ZixDialog::Factory::showConfirm (this, "Preset not loaded",
                                         "We couldn't load this preset. Please try again.", "OK", "",
                                         [] (ZixDialog::ResultCode) {});
        return false;
    }

    failedStep = {};
    slotPresetKey[(size_t)slot] = k;
    {
        const juce::ScopedLock relock (processor.stateLock);
        const juce::ScopedLock keys (processor.slotKeyLock);
        processor.slots[(size_t)slot].presetKey = k;
    }
    restoreBypass (processor.valueTreeState, bypass);

    flashPresetDisplay();
    if (modalHostCount > 0 && topModalHost != nullptr)
        topModalHost->toFront (true);

    processor.snapshotStateSlot (slot);
    const auto& source = processor.slots[(size_t)slot];
    for (size_t i = 0; i < trackedIds.size() && i < ParameterIds::numTracked; ++i)
        slotBaseline[(size_t)slot][i] = source.baseline[juce::jmin (i, ParameterIds::numTracked - 1)].load();
    slotDirty[(size_t)slot] = source.dirty.load();
    slotSynced[(size_t)slot] = source.hasBaseline.load();

    presetDisplayUpdatePending.store (true);
    rtAsync.request();

    updateClipModeButton();
    updateTrafoAndPolarityButtons();
    updatePresetDisplay();
    return true;
}

void ZorvathAudioProcessorEditor::flashPresetDisplay()
{
    auto& flash = presetLoadFlash;
    flash.setBounds (presetDisplayButton.getBounds());
    flash.toFront (false);
    flash.holdAtPeak = false;
    flash.fadeInMs = 50;
    flash.fadeOutMs = 300;
    flash.peakAlpha = 0.4f;
    flash.startAlpha = 0.0f;
    flash.elapsedSeconds = 0.0f;
    flash.fadingOut = false;
    flash.repeatsLeft = 1;
    flash.setAlpha (0.0f);
    flash.setVisible (true);
    flash.toFront (false);
    flash.startTimer (flashTickMs);
}
