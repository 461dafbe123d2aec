#include "editor/ShortcutPreference.h"
#include "editor/ZorvathAudioProcessorEditor.h"

#include <algorithm>

void ZorvathAudioProcessorEditor::readShortcutPreference()
{
    zixUiShortcuts::readPreference (zixUiShortcuts::preferenceFile (zixUiShortcuts::productName),
                                    processor.uiShortcutsEnabled);
}

// The standalone app is alone in its process: it writes the preference but has nobody to tell.
void ZorvathAudioProcessorEditor::subscribeToShortcutPreference()
{
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        return;

    shortcutSubscription.registerFor (processor.uiShortcutsEnabled, zixUiShortcuts::productName,
                                      (int)processor.wrapperType, [this] { onShortcutsPreferenceChanged(); });
}

void ZorvathAudioProcessorEditor::onShortcutsPreferenceChanged()
{
    updateShortcutsButton();
}

// Hosts are counted only while they still exist: one deleted without leaving the stack must not
// switch the shortcuts off for good.
bool ZorvathAudioProcessorEditor::hasOpenDialog() const
{
    return std::any_of (modalHosts.begin(), modalHosts.end(),
                        [] (const auto& host) { return host.getComponent() != nullptr; });
}
