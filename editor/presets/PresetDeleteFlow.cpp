#include "editor/ZorvathAudioProcessorEditor.h"
#include "editor/presets/PresetListDetail.h"
#include "editor/presets/PresetNameDetail.h"
#include "editor/presets/PresetSaveFlowDetail.h"
#include "state/PresetPathDetail.h"
#include "state/PresetStore.h"
#include "ui/dialogs/Factory.h"

namespace
{
using EditorPointer = juce::Component::SafePointer<ZorvathAudioProcessorEditor>;

void showDeleteNotice (ZorvathAudioProcessorEditor& editor, const juce::String& message)
{
    ZixDialog::Factory::showConfirm (&editor, PresetFlowTexts::deleteTitle, message, "OK", "", nullptr);
}

// Only an ordinary file inside the User folder, reached without any symbolic link on the way:
// a link could point anywhere, and deleting through it would remove the user's other files.
bool deleteUserPresetFile (const PresetStore& store, const juce::String& key)
{
    if (!key.startsWithIgnoreCase (juce::String (PresetStore::userFolderName) + "/"))
        return false;

    const auto& root = store.getPresetsRoot();
    // A listed "Warm.ZIX" has the key "User/Warm": found as the load finds it.
    auto file = PresetNames::resolveFolderPresetFile (store, key);
    if (file != juce::File() && !file.existsAsFile())
        file = PresetList::findPresetFileIgnoringCase (root, key);

    if (file == juce::File() || !file.isAChildOf (root.getChildFile (PresetStore::userFolderName)) ||
        !PresetPaths::liesInsideRootWithoutLinks (root, file) || !PresetPaths::isRegularFile (file))
        return false;

    return file.deleteFile();
}
} // namespace

void ZorvathAudioProcessorEditor::confirmAndDeleteCurrent()
{
    if (presetCallout != nullptr)
        dismissPresetCallout();
    if (!presetListValid)
        rescanPresetList();

    const auto key = slotPresetKey[(size_t)activeSlot()];
    if (key.isEmpty())
    {
        showDeleteNotice (*this, PresetFlowTexts::noPresetSelected);
        return;
    }
    if (isFactoryPresetKey (key))
    {
        showDeleteNotice (*this, PresetFlowTexts::factoryNotDeletable);
        return;
    }

    juce::String folder, name;
    if (!splitPresetKey (key, folder, name))
        name = key;

    // The key is kept from the moment of asking: the active slot may show another preset by the
    // time the answer comes (stepping, a slot switch), and only the confirmed one may go.
    EditorPointer safeEditor (this);
    ZixDialog::Factory::showConfirm (this, PresetFlowTexts::deleteTitle,
                                     PresetFlowTexts::deleteQuestion (name), "Delete", "Cancel",
                                     [safeEditor, key] (int code)
                                     {
                                         if (safeEditor == nullptr || safeEditor->beingDestroyed.load())
                                             return;
                                         if (code == ZixDialog::resultConfirm)
                                             safeEditor->deleteConfirmedPreset (key);
                                         safeEditor->repaint();
                                     });
}

void ZorvathAudioProcessorEditor::deleteConfirmedPreset (const juce::String& key)
{
    if (presetStore == nullptr || !deleteUserPresetFile (*presetStore, key))
    {
        showDeleteNotice (*this, PresetFlowTexts::couldNotDelete);
        return;
    }

    rescanPresetList();
    // A slot that has moved on to another preset meanwhile keeps it and its edits.
    if (slotPresetKey[(size_t)activeSlot()] == key)
        loadPresetByName (StateSlot::defaultPresetKey);
    repaint();
}
