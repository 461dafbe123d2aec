#include "editor/ZorvathAudioProcessorEditor.h"
#include "editor/presets/PresetListDetail.h"
#include "state/PresetStore.h"

#include <algorithm>

namespace PresetList
{
bool isFactoryPresetKey (const juce::String& key)
{
    const auto k = key.trim().replace ("\\", "/");
    return k.contains ("/") && !k.startsWithIgnoreCase ("User/");
}

juce::String getDefaultPresetKey (const std::vector<PresetEntry>& list)
{
    for (const auto* wanted : {"Factory/Default", "Default"})
        for (const auto& entry : list)
            if (entry.key.equalsIgnoreCase (wanted) && entry.key.isNotEmpty())
                return entry.key;
    if (!list.empty() && list.front().key.isNotEmpty())
        return list.front().key;
    return "Default";
}

bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& name)
{
    if (!key.contains ("/") || key.startsWith ("/") || key.endsWith ("/"))
        return false;
    folder = key.upToFirstOccurrenceOf ("/", false, false);
    name = key.fromLastOccurrenceOf ("/", false, false);
    return true;
}

juce::String presetKeyForFile (const juce::File& root, const juce::File& file)
{
    const auto relative = file.getRelativePathFrom (root).replace ("\\", "/");
    return relative.contains (".zix") ? relative.upToLastOccurrenceOf (".zix", false, false) : relative;
}

juce::String presetDisplayText (const juce::String& key, bool modified)
{
    juce::String folder, name;
    auto text = splitPresetKey (key, folder, name) ? name : key;
    if (modified)
        text << " *";
    return " " + text + " ";
}
} // namespace PresetList

void ZorvathAudioProcessorEditor::rescanPresetList()
{
    if (presetStore == nullptr)
        return;

    presetList.clear();
    const auto& root = presetStore->getPresetsRoot();
    for (const auto& file : findPresetFiles (*presetStore))
    {
        const auto key = PresetList::presetKeyForFile (root, file);
        presetList.push_back ({key, key, isFactoryPresetKey (key)});
    }
    std::sort (presetList.begin(), presetList.end(),
               [] (const PresetEntry& a, const PresetEntry& b) { return a.key.compareNatural (b.key) < 0; });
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
    if (!presetListValid)
        rescanPresetList();
    if (presetStore == nullptr || presetList.empty())
        return;

    auto key = slotPresetKey[(size_t)activeSlot()].trim();
    if (key.isEmpty())
        key = presetList.front().key;

    const auto found = std::find_if (presetList.begin(), presetList.end(),
                                     [&key] (const PresetEntry& e) { return e.key.equalsIgnoreCase (key); });
    const auto index = found == presetList.end() ? 0 : (int)std::distance (presetList.begin(), found);
    const auto count = (int)presetList.size();
    loadPresetByName (presetList[(size_t)((index + count + direction) % count)].key);
}

void ZorvathAudioProcessorEditor::togglePresetCallout()
{
    if (beingDestroyed.load())
        return;

    const auto now = juce::Time::getMillisecondCounter();
    if (presetCallout != nullptr)
    {
        dismissPresetCallout();
        calloutReopenBlockedUntilMs = now + 220;
    }
    else if ((juce::int32) (now - calloutReopenBlockedUntilMs) >= 0)
    {
        showPresetCalloutMenu();
    }
}

// The grouped preset list, the load flow and the A/B slot menu are built on top of these entry
// points; until then the preset display, "<", ">" and a right-click on "A" or "B" do nothing.
void ZorvathAudioProcessorEditor::showPresetCalloutMenu() {}

void ZorvathAudioProcessorEditor::dismissPresetCallout()
{
    if (auto* box = dynamic_cast<juce::CallOutBox*> (presetCallout.getComponent()))
        box->dismiss();
    presetCallout = nullptr;
}

void ZorvathAudioProcessorEditor::loadPresetByName (const juce::String&) {}
