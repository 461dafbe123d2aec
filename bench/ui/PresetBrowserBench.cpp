/*
 * Times the preset browser over a presets root that holds the factory set plus 2,000 generated
 * user presets. Each benchmark builds a processor, whose presetStore supplies the root, and calls
 * fillUserFolder, which writes the user files only the first time in a run. Scanning with
 * grouping, and each of them alone, are timed directly. The call-out case drives a real editor: it
 * times showing the box and its first snapshot, and pauses the timer while the box is dismissed
 * and messages are dispatched.
 */
#include "editor/ZorvathAudioProcessorEditor.h"
#include "editor/presets/PresetListDetail.h"
#include "editor/presets/PresetMenuDetail.h"
#include "state/PresetPathDetail.h"
#include "state/PresetStore.h"
#include "ui/GuiBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <memory>

// The preset browser over a full presets folder: the factory set plus 2,000 user presets.
// Targets on one core: scanning and grouping under 50 ms, opening the call-out (which reads the
// folder again every time) under 100 ms.
namespace
{
constexpr int userPresetCount = 2000;

void fillUserFolder (const juce::File& root)
{
    const auto folder = root.getChildFile ("User");
    // If the last file, "Preset 1999.zix", already exists, an earlier benchmark in the same run
    // filled the folder, and it is reused as it is.
    if (folder.getChildFile ("Preset " + juce::String (userPresetCount - 1) + ".zix").existsAsFile())
        return;
    folder.createDirectory();
    for (int i = 0; i < userPresetCount; ++i)
        folder.getChildFile ("Preset " + juce::String (i) + ".zix")
            .replaceWithText ("<zorvathParams><PARAM id=\"inputGain\" value=\"-3\"/></zorvathParams>");
}

void BM_ScanAndGroupPresets (benchmark::State& state)
{
    ZorvathAudioProcessor processor;
    const auto root = processor.presetStore->getPresetsRoot();
    fillUserFolder (root);
    for (auto _ : state)
    {
        const auto list = PresetList::scanPresetFolder (root);
        // "User/Preset 1000" is passed as the current key, the same key that the call-out case
        // stores in slot 0.
        const auto rows = PresetMenu::buildPresetMenuRows (list, "User/Preset 1000");
        benchmark::DoNotOptimize (rows.data());
        // Set inside the loop, so the last iteration's list size is what gets reported.
        state.counters["presets"] = (double)list.size();
    }
}

// The parts of the above: finding the files, and grouping an already scanned list.
void BM_FindPresetFiles (benchmark::State& state)
{
    ZorvathAudioProcessor processor;
    const auto root = processor.presetStore->getPresetsRoot();
    fillUserFolder (root);
    for (auto _ : state)
        benchmark::DoNotOptimize (PresetPaths::listPresetFiles (root).size());
}

void BM_ScanPresets (benchmark::State& state)
{
    ZorvathAudioProcessor processor;
    const auto root = processor.presetStore->getPresetsRoot();
    fillUserFolder (root);
    for (auto _ : state)
        benchmark::DoNotOptimize (PresetList::scanPresetFolder (root).size());
}

void BM_GroupPresetRows (benchmark::State& state)
{
    ZorvathAudioProcessor processor;
    const auto root = processor.presetStore->getPresetsRoot();
    fillUserFolder (root);
    // Scanned once, outside the loop, so only the grouping is timed.
    const auto list = PresetList::scanPresetFolder (root);
    for (auto _ : state)
        benchmark::DoNotOptimize (PresetMenu::buildPresetMenuRows (list, "User/Preset 1000").data());
}

// From the click on the display to the list painted once: rows, content, box and first paint.
void BM_OpenPresetCallout (benchmark::State& state)
{
    ZorvathAudioProcessor processor;
    fillUserFolder (processor.presetStore->getPresetsRoot());
    ZorvathAudioProcessorEditor editor (processor);
    // The editor's list is rescanned after the folder is filled, and slot 0 is given a user key
    // before the first show.
    editor.rescanPresetList();
    editor.slotPresetKey[0] = "User/Preset 1000";
    for (auto _ : state)
    {
        editor.showPresetCalloutMenu();
        auto* box = editor.presetCallout.getComponent();
        // The snapshot stands in for the box's first paint.
        auto image = box->createComponentSnapshot (box->getLocalBounds());
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));

        state.PauseTiming();
        // Untimed: the box is dismissed and the message loop runs for 5 ms, so work queued by the
        // dismissal is handled before the next show.
        editor.dismissPresetCallout();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        state.ResumeTiming();
    }
    // The size of the editor's preset list after the last open.
    state.counters["rows"] = (double)editor.presetList.size();
}
} // namespace

BENCHMARK (BM_ScanAndGroupPresets)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FindPresetFiles)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ScanPresets)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GroupPresetRows)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OpenPresetCallout)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return runGuiBenchmarks (argc, argv);
}
