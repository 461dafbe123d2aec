#include "editor/ZorvathAudioProcessorEditor.h"
#include "editor/presets/PresetListDetail.h"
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

// Only the file the list showed for the confirmed key, inside the User folder, and only while
// the list, read again now, still shows it there. A case-blind or name-based search would find
// some other file (warm.zix for a vanished Warm.zix) that the user never confirmed.
bool deleteListedUserPreset (ZorvathAudioProcessorEditor& editor, const juce::String& key,
                             const std::string& path)
{
    if (!key.startsWithIgnoreCase (juce::String (PresetStore::userFolderName) + "/") || path.empty())
        return false;

    const auto& root = editor.presetStore->getPresetsRoot();
    const auto userFolder =
        root.getChildFile (PresetStore::userFolderName).getFullPathName().toStdString() + "/";
    if (path.rfind (userFolder, 0) != 0)
        return false;

    editor.rescanPresetList();
    if (PresetList::keyOfListedPath (editor.presetList, path).isEmpty())
        return false;

    return PresetPaths::removeListedPresetFile (path);
}

} // namespace

void ZorvathAudioProcessorEditor::confirmAndDeleteCurrent()
{
    if (presetCallout != nullptr)
        dismissPresetCallout();
    // Read again, so the question is about a file that is there now.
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

    // The key and its file are kept from the moment of asking: the active slot may show another
    // preset by the time the answer comes (stepping, a slot switch), and only the confirmed one
    // may go. That is the file listed under exactly this key, or none: once it has gone, the file
    // the key names when trimmed or cut at ".zix" is another preset (User/Pad for "User/Pad ").
    const auto path = PresetList::listedPath (presetList, key);
    EditorPointer safeEditor (this);
    ZixDialog::Factory::showConfirm (this, PresetFlowTexts::deleteTitle,
                                     PresetFlowTexts::deleteQuestion (name), "Delete", "Cancel",
                                     [safeEditor, key, path] (int code)
                                     {
                                         if (safeEditor == nullptr || safeEditor->beingDestroyed.load())
                                             return;
                                         if (code == ZixDialog::resultConfirm)
                                             safeEditor->deleteConfirmedPreset (key, path);
                                         safeEditor->repaint();
                                     });
}

// Deletes the confirmed preset by the path it was listed under when the user was asked.
void ZorvathAudioProcessorEditor::deleteConfirmedPreset (const juce::String& key, const std::string& path)
{
    if (presetStore == nullptr || !deleteListedUserPreset (*this, key, path))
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
