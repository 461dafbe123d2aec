#include "editor/ZorvathAudioProcessorEditor.h"
#include "editor/presets/PresetListDetail.h"
#include "editor/presets/PresetNameDetail.h"
#include "editor/presets/PresetSaveFlowDetail.h"
#include "state/PresetPathDetail.h"
#include "state/PresetStore.h"
#include "ui/dialogs/Factory.h"

#include <filesystem>

namespace
{
using EditorPointer = juce::Component::SafePointer<ZorvathAudioProcessorEditor>;

void showNotice (ZorvathAudioProcessorEditor& editor, const PresetFlowTexts::Notice& notice)
{
    ZixDialog::Factory::showConfirm (&editor, notice.title, notice.message, "OK", "", nullptr);
}

// The name the dialog proposes: the active preset's own, unless that is the default one. A listed
// key is taken as listed: a hand-made name may end in a blank, and without it would be another's.
juce::String proposedPresetName (const std::vector<PresetEntry>& list, const juce::String& activeKey)
{
    const auto key = PresetList::asListedOrTrimmed (list, activeKey);
    if (key.isEmpty() || key.equalsIgnoreCase (StateSlot::defaultPresetKey))
        return PresetFlowTexts::initialPresetName;

    juce::String folder, name;
    return splitPresetKey (key, folder, name) ? name : key;
}

// Where a name is saved: its key and the file's path.
struct SaveTarget
{
    juce::String key;
    std::string path; // empty when the name cannot be used
};

// The file the list shows directly in User under this name, while it is there; empty otherwise.
std::string listedUserPreset (const ZorvathAudioProcessorEditor& editor, const juce::String& name)
{
    if (name.isEmpty() || name.containsChar ('/'))
        return {};
    auto listed =
        PresetList::listedPath (editor.presetList, juce::String (PresetStore::userFolderName) + "/" + name);
    return PresetPaths::isRegularFile (listed) ? listed : std::string();
}

// The file the list shows under the name's key, while it is there: a key names one file, and a
// file listed under a key that its name does not spell (CESU-8, B%E4ss for a Latin-1 name) is
// replaced through that key, never through another file's. Otherwise the file the name gives.
SaveTarget targetForName (const ZorvathAudioProcessorEditor& editor, const juce::String& name)
{
    // A listed name as it stands: cleaning it could make it another file's.
    if (auto listed = listedUserPreset (editor, name); !listed.empty())
        return {juce::String (PresetStore::userFolderName) + "/" + name, std::move (listed)};

    const auto named = PresetNames::userPresetTarget (*editor.presetStore, name);
    if (named.file == juce::File())
        return {};

    if (auto listed = PresetList::listedPath (editor.presetList, named.key);
        !listed.empty() && PresetPaths::isRegularFile (listed))
        return {named.key, std::move (listed)};
    return {named.key, named.file.getFullPathName().toStdString()};
}

// As JUCE's File::existsAsFile, for a path by its bytes.
bool existsAsFile (const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists (path, error) &&
           !std::filesystem::is_directory (path, error);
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
    // The name of a listed user preset, typed or proposed as it is, names that preset even where a
    // new name could not be spelled so (a hand-made file may end in a blank).
    const auto name = listedUserPreset (editor, typedName).empty()
                          ? PresetNames::sanitisePresetName (typedName)
                          : typedName;
    if (name.isEmpty())
    {
        showNotice (editor, PresetFlowTexts::invalidName);
        return;
    }

    if (existsAsFile (targetForName (editor, name).path))
    {
        askBeforeReplacing (editor, name);
        return;
    }
    // Another instance may save the same name before this write: its file is not replaced unasked.
    editor.savePresetWithName (name, PresetSaveMode::keepExisting);
}

// The store reported success: make sure a real file is there before calling it saved.
PresetSaveResult verifiedSave (PresetStore& store, const std::string& path, PresetSaveMode mode)
{
    auto result = savePresetToPath (store, path, mode);
    std::error_code error;
    if (result.wasSaved() && (!existsAsFile (path) || std::filesystem::file_size (path, error) == 0 || error))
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
                                        proposedPresetName (presetList, slotPresetKey[(size_t)activeSlot()]),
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
    const auto result = target.path.empty()
                            ? PresetSaveResult{PresetSaveResult::unusableName, "Invalid user preset path."}
                            : verifiedSave (*presetStore, target.path, mode);

    // The file appeared since the name was checked: now the user is asked. A folder of that name
    // is no preset to ask about.
    if (result.code == PresetSaveResult::targetExists && existsAsFile (target.path))
    {
        askBeforeReplacing (*this, name);
        return;
    }
    if (!result.wasSaved())
    {
        showNotice (*this, PresetFlowTexts::saveFailureNotice (result.code));
        return;
    }

    // Loaded by the key the list now gives the written file: a new file can take its key from
    // another that spells its name differently.
    rescanPresetList();
    const auto writtenKey = PresetList::keyOfListedPath (presetList, target.path);
    loadPresetByName (writtenKey.isNotEmpty() ? writtenKey : target.key);
}
