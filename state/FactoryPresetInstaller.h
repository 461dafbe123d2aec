#pragma once

#include "state/FactoryPresetDetail.h"

#include <atomic>

class PresetStore;

// True while the most recent factory-preset sync in this process did not fully succeed; the
// preset list shows a notice while it is set.
extern std::atomic<bool> installProblemFlag;

// Writes the embedded presets into the Factory folder, once per process: an existing preset is
// kept, except Default, which is always written.
void installFactoryPresets (PresetStore& store);

// Brings every manifest file up to date byte for byte, removes factory files that the marker
// lists but the manifest no longer holds, rewrites the marker and sets installProblemFlag.
void syncShippedPresets (const PresetStore& store, const FactoryPresets::Manifest& manifest);

// The whole set-up a new processor runs: the root, Factory and User folders, the one-time
// installation and the sync. Instances built on several threads at once take turns here.
void setUpFactoryPresets (PresetStore& store);
