#include "editor/ZavezuvEditor.h"
#include "editor/ZorvathAudioProcessorEditor.h"
#include "ui/GuiBenchmarkMain.h"
#include "ui/StoredInterfaceSize.h"
#include "ui/dialogs/Factory.h"

#include <benchmark/benchmark.h>

#include <memory>

// One frame of a dialog's fade over the plug-in window: the host repaints the whole window 16
// times in 250 ms, so the art, the controls, the dim and the half-transparent dialog are all
// drawn again every frame. Argument: the interface size in per cent. Target: under 16 ms.
namespace
{
void BM_DialogFadeFrame (benchmark::State& state)
{
    ZorvathAudioProcessor processor;
    storeInterfacePercent ((int)state.range (0));
    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
    auto* wrapper = dynamic_cast<zixZavezuv::Editor*> (window.get());
    auto* editor = wrapper != nullptr ? wrapper->getWrappedEditor() : nullptr;
    if (editor == nullptr)
    {
        state.SkipWithError ("no editor inside the window");
        return;
    }

    juce::String message = "\"Warm Bass\" already exists in the folder User. ";
    for (int i = 0; i < 4; ++i)
        message
            << "Saving again replaces the preset file, and every project that uses it loads the new sound. ";
    ZixDialog::Factory::showConfirm (editor, "Overwrite Preset", message, "OVERWRITE", "CANCEL", nullptr);
    // Half-way through the fade-in: content and dim both partly transparent. Nothing pumps the
    // message loop below, so every iteration draws this same frame.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (120);

    // Drawn as a screenshot is, into a picture of the window's size; made once, so the
    // allocation is not measured.
    juce::Image target (juce::Image::ARGB, window->getWidth(), window->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (target);
        window->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (target.getPixelAt (1, 1));
    }
    state.counters["width"] = window->getWidth();
}
} // namespace

BENCHMARK (BM_DialogFadeFrame)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return runGuiBenchmarks (argc, argv);
}
