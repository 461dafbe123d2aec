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
    static const auto folder = []
    {
        const auto f = store().getPresetsRoot().getChildFile (PresetStore::userFolderName);
        f.createDirectory();
        return f;
    }();
    return folder.getChildFile (name);
}

float bypassValue (ZorvathAudioProcessor& p)
{
    return p.valueTreeState.getParameter (ParameterIds::bypassOn)->getValue();
}

void setBypass (ZorvathAudioProcessor& p, float bypass)
{
    p.valueTreeState.getParameter (ParameterIds::bypassOn)->setValueNotifyingHost (bypass);
}

// The pristine processor with the bypass off or on.
StartingPoint& startWithBypass (bool on)
{
    static StartingPoint points[] = {
        {[] (ZorvathAudioProcessor& p) { setBypass (p, 0.0f); }, [] (ZorvathAudioProcessor&) {}},
        {[] (ZorvathAudioProcessor& p) { setBypass (p, 1.0f); }, [] (ZorvathAudioProcessor&) {}},
    };
    return points[on ? 1 : 0];
}

void requireSaveLoadRoundTrip (ZorvathAudioProcessor& p)
{
    static const auto saved = presetFile ("Saved.zix");
    const auto loaded = parameterValues (p);
    const auto result = savePresetToFile (store(), saved);
    require (result.code == 0, "saving a loaded preset failed: " + result.message);

    startWithBypass (bypassValue (p) >= 0.5f).enter (p);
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
    static const auto file = presetFile ("Fuzz.zix");

    auto& p = processor();
    // Half of the inputs run with the bypass on, to see that loading keeps either value.
    auto& start = startWithBypass ((size & 1) != 0);
    start.enter (p);
    const auto before = parameterValues (p);
    const auto bypassBefore = bypassValue (p);

    writeInput (file, data, size);

    const bool loaded = loadPresetFile (store(), file);
    runPendingMessageThreadWork (p);
    requireParametersInRange (p);
    require (bypassValue (p) == bypassBefore, "loading a preset changed the bypass");
    if (!loaded)
    {
        require (parameterValues (p) == before, "a refused preset changed parameters");
        require (start.holds (p), "a refused preset changed the processor");
        return 0;
    }

    requireSlotsUsable (p);
    requireHostStateRoundTrip (p);
    requireSaveLoadRoundTrip (p);
    return 0;
}
