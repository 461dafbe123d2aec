#include "editor/ZorvathAudioProcessorEditor.h"

// Stand-ins until the save and delete flows land; those flows replace this file.
void ZorvathAudioProcessorEditor::doSavePreset() {}

void ZorvathAudioProcessorEditor::confirmAndDeleteCurrent() {}
