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

// The file the list shows under key; else the file key names by its exact path ("User/Warm.zix"),
// when the list shows that file. Never a file found by another letter case.
juce::File listedFileOfKey (const ZorvathAudioProcessorEditor& editor, const juce::String& key)
{
    if (const auto listed = PresetList::findListedFile (editor.presetList, key); listed != juce::File())
        return listed;
    if (editor.presetStore == nullptr)
        return {};
    const auto named = PresetNames::resolveFolderPresetFile (*editor.presetStore, key);
    return PresetList::listShowsFile (editor.presetList, named) ? named : juce::File();
}

// Only the file the list showed for the confirmed key, inside the User folder, and only while
// the list, read again now, still shows it there. A case-blind or name-based search would find
// some other file (warm.zix for a vanished Warm.zix) that the user never confirmed.
bool deleteListedUserPreset (ZorvathAudioProcessorEditor& editor, const juce::String& key,
                             const juce::File& file)
{
    if (!key.startsWithIgnoreCase (juce::String (PresetStore::userFolderName) + "/") || file == juce::File())
        return false;

    const auto userFolder = editor.presetStore->getPresetsRoot().getChildFile (PresetStore::userFolderName);
    if (!file.isAChildOf (userFolder))
        return false;

    editor.rescanPresetList();
    if (!PresetList::listShowsFile (editor.presetList, file))
        return false;

    return PresetPaths::removeListedPresetFile (file);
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
    // may go.
    const auto file = listedFileOfKey (*this, key);
    EditorPointer safeEditor (this);
    ZixDialog::Factory::showConfirm (this, PresetFlowTexts::deleteTitle,
                                     PresetFlowTexts::deleteQuestion (name), "Delete", "Cancel",
                                     [safeEditor, key, file] (int code)
                                     {
                                         if (safeEditor == nullptr || safeEditor->beingDestroyed.load())
                                             return;
                                         if (code == ZixDialog::resultConfirm)
                                             safeEditor->deleteConfirmedPreset (key, file);
                                         safeEditor->repaint();
                                     });
}

void ZorvathAudioProcessorEditor::deleteConfirmedPreset (const juce::String& key, const juce::File& file)
{
    if (presetStore == nullptr || !deleteListedUserPreset (*this, key, file))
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
