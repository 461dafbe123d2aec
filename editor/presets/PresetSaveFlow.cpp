#include "editor/ZorvathAudioProcessorEditor.h"
#include "editor/presets/PresetListDetail.h"
#include "editor/presets/PresetNameDetail.h"
#include "editor/presets/PresetSaveFlowDetail.h"
#include "state/PresetStore.h"
#include "ui/dialogs/Factory.h"

namespace
{
using EditorPointer = juce::Component::SafePointer<ZorvathAudioProcessorEditor>;

void showNotice (ZorvathAudioProcessorEditor& editor, const PresetFlowTexts::Notice& notice)
{
    ZixDialog::Factory::showConfirm (&editor, notice.title, notice.message, "OK", "", nullptr);
}

// The name the dialog proposes: the active preset's own, unless that is the default one.
juce::String proposedPresetName (const juce::String& activeKey)
{
    const auto key = activeKey.trim();
    if (key.isEmpty() || key.equalsIgnoreCase (StateSlot::defaultPresetKey))
        return PresetFlowTexts::initialPresetName;

    juce::String folder, name;
    return splitPresetKey (key, folder, name) ? name : key;
}

// Where a name is saved. A file whose name is not valid UTF-8 is listed under a key that can be
// typed: saving under that key replaces that file rather than adding a second one of the same key.
PresetNames::UserPresetTarget targetForName (const ZorvathAudioProcessorEditor& editor,
                                             const juce::String& name)
{
    auto target = PresetNames::userPresetTarget (*editor.presetStore, name);
    if (target.file != juce::File() && !target.file.exists() && !target.file.isSymbolicLink())
        if (const auto listed = PresetList::findListedFile (editor.presetList, target.key);
            listed.existsAsFile())
            target.file = listed;
    return target;
}

// The overwrite question; only OVERWRITE replaces the file, or the file a link of that name leads to.
void askBeforeReplacing (ZorvathAudioProcessorEditor& editor, const juce::String& name)
{
    EditorPointer safeEditor (&editor);
    ZixDialog::Factory::showConfirm (&editor, PresetFlowTexts::overwriteTitle,
                                     PresetFlowTexts::overwriteQuestion (name), "OVERWRITE", "CANCEL",
                                     [safeEditor, name] (int code)
                                     {
                                         if (safeEditor == nullptr)
                                             return;
                                         if (code == ZixDialog::resultConfirm)
                                             safeEditor->savePresetWithName (
                                                 name, PresetSaveMode::replaceThroughLinks);
                                         safeEditor->repaint();
                                     });
}

// After the name dialog: refuse an unusable name, ask before replacing a user preset, save.
void saveUnderTypedName (ZorvathAudioProcessorEditor& editor, const juce::String& typedName)
{
    const auto name = PresetNames::sanitisePresetName (typedName);
    if (name.isEmpty())
    {
        showNotice (editor, PresetFlowTexts::invalidName);
        return;
    }

    if (targetForName (editor, name).file.existsAsFile())
    {
        askBeforeReplacing (editor, name);
        return;
    }
    // Another instance may save the same name before this write: its file is not replaced unasked.
    editor.savePresetWithName (name, PresetSaveMode::keepExisting);
}

// The store reported success: make sure a real file is there before calling it saved.
PresetSaveResult verifiedSave (PresetStore& store, const juce::File& file, PresetSaveMode mode)
{
    auto result = savePresetToFile (store, file, mode);
    if (result.wasSaved() && (!file.existsAsFile() || file.getSize() <= 0))
        result = {PresetSaveResult::replaceFailed, PresetFlowTexts::couldNotSave};
    return result;
}
} // namespace

void ZorvathAudioProcessorEditor::doSavePreset()
{
    if (presetCallout != nullptr)
        dismissPresetCallout();
    if (!presetListValid)
        rescanPresetList();

    EditorPointer safeEditor (this);
    ZixDialog::Factory::showPresetName (this, PresetFlowTexts::savePrompt, PresetFlowTexts::savePromptMessage,
                                        proposedPresetName (slotPresetKey[(size_t)activeSlot()]),
                                        [safeEditor] (int code, juce::String& text)
                                        {
                                            if (safeEditor == nullptr || safeEditor->beingDestroyed.load())
                                                return;
                                            if (code == ZixDialog::resultConfirm &&
                                                safeEditor->presetStore != nullptr)
                                                saveUnderTypedName (*safeEditor, text);
                                            safeEditor->repaint();
                                        });
}

void ZorvathAudioProcessorEditor::savePresetWithName (const juce::String& name, PresetSaveMode mode)
{
    const juce::ScopedLock lock (processor.stateLock);
    if (presetStore == nullptr)
        return;

    const auto target = targetForName (*this, name);
    const auto result = target.file == juce::File()
                            ? PresetSaveResult{PresetSaveResult::unusableName, "Invalid user preset path."}
                            : verifiedSave (*presetStore, target.file, mode);

    // The file appeared since the name was checked: now the user is asked. A folder of that name
    // is no preset to ask about.
    if (result.code == PresetSaveResult::targetExists && target.file.existsAsFile())
    {
        askBeforeReplacing (*this, name);
        return;
    }
    if (!result.wasSaved())
    {
        showNotice (*this, PresetFlowTexts::saveFailureNotice (result.code));
        return;
    }

    rescanPresetList();
    loadPresetByName (target.key);
}
