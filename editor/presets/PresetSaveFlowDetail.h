#pragma once

#include "state/PresetSaveResult.h"

#include <juce_core/juce_core.h>

// The fixed texts of the save and delete flows' dialogs.
namespace PresetFlowTexts
{
struct Notice
{
    const char* title;
    const char* message;
};

inline constexpr Notice invalidName{"Invalid Name",
                                    "This preset name can't be used. Please choose another name."};
inline constexpr const char* savePrompt = "Save Preset";
inline constexpr const char* savePromptMessage = "Enter a name for the new preset";
inline constexpr const char* initialPresetName = "My Preset";
inline constexpr const char* overwriteTitle = "Overwrite Preset";
inline constexpr const char* couldNotSave = "We couldn't save your preset. Please try again.";

inline constexpr const char* deleteTitle = "Delete Preset";
inline constexpr const char* noPresetSelected = "No preset selected. Select a preset to delete.";
inline constexpr const char* factoryNotDeletable = "Factory presets cannot be deleted.";
inline constexpr const char* couldNotDelete = "We couldn't delete this preset. Please try again.";

// The overwrite question names the preset in straight double quotes.
inline juce::String overwriteQuestion (const juce::String& name)
{
    return "\"" + name + "\" already exists. Overwrite it?";
}

inline juce::String deleteQuestion (const juce::String& name)
{
    return "Are you sure you want to permanently delete\n\"" + name + "\"?";
}

// The dialog for a failed save depends on the code only; the result's own message is never shown.
inline Notice saveFailureNotice (int code)
{
    if (code == PresetSaveResult::unusableName)
        return invalidName;
    if (code == PresetSaveResult::serialiseFailed)
        return {"Save Failed", couldNotSave};
    return {"Preset not saved", couldNotSave};
}
} // namespace PresetFlowTexts
