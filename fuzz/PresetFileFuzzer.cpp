// A preset file as it may lie in the presets folder, loaded with loadPresetFile. A refused file
// changes nothing; a loaded one gives legal values, never touches the bypass, and saving and
// loading the result again gives the same values.
#include "FuzzSupport.h"

namespace
{
using namespace FuzzSupport;

PresetStore& store()
{
    static PresetStore instance (processor().valueTreeState, scratchFolder().getChildFile ("Presets"));
    return instance;
}

juce::File presetFile (const char* name)
{
    const auto folder = store().getPresetsRoot().getChildFile (PresetStore::userFolderName);
    folder.createDirectory();
    return folder.getChildFile (name);
}

float bypassValue (ZorvathAudioProcessor& p)
{
    return p.valueTreeState.getParameter (ParameterIds::bypassOn)->getValue();
}

void startFrom (ZorvathAudioProcessor& p, float bypass)
{
    resetToPristine (p);
    p.valueTreeState.getParameter (ParameterIds::bypassOn)->setValueNotifyingHost (bypass);
    runPendingMessageThreadWork (p);
}

void requireSaveLoadRoundTrip (ZorvathAudioProcessor& p)
{
    const auto loaded = parameterValues (p);
    const auto saved = presetFile ("Saved.zix");
    const auto result = savePresetToFile (store(), saved);
    require (result.code == 0, "saving a loaded preset failed: " + result.message);

    startFrom (p, bypassValue (p));
    require (loadPresetFile (store(), saved), "a preset just saved does not load");
    runPendingMessageThreadWork (p);
    require (parameterValues (p) == loaded, "a saved preset loads with other values");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& p = processor();
    // Half of the inputs run with the bypass on, to see that loading keeps either value.
    startFrom (p, (size & 1) != 0 ? 1.0f : 0.0f);
    const auto before = parameterValues (p);
    const auto bypassBefore = bypassValue (p);

    const auto file = presetFile ("Fuzz.zix");
    require (file.replaceWithData (data, size), "cannot write the preset file");

    const bool loaded = loadPresetFile (store(), file);
    runPendingMessageThreadWork (p);
    requireParametersInRange (p);
    require (bypassValue (p) == bypassBefore, "loading a preset changed the bypass");
    if (!loaded)
    {
        require (parameterValues (p) == before, "a refused preset changed parameters");
        return 0;
    }

    requireSlotsUsable (p);
    requireHostStateRoundTrip (p);
    requireSaveLoadRoundTrip (p);
    return 0;
}
