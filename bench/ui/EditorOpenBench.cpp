#include "editor/ZorvathAudioProcessorEditor.h"
#include "ui/GuiBenchmarkMain.h"
#include "ui/StoredInterfaceSize.h"

#include <BinaryData.h>
#include <benchmark/benchmark.h>

#include <memory>

// Opening the plug-in window (editor construction and its first full paint) and one full
// repaint, at 100 % and 200 %. Targets: open under 150 ms, full repaint under one 60 Hz frame.
namespace
{
float scaleFor (const benchmark::State& state)
{
    return (float)state.range (0) / 100.0f;
}

juce::Image paintWhole (juce::Component& window, float scale)
{
    return window.createComponentSnapshot (window.getLocalBounds(), true, scale);
}

// What the host does when the user opens the window: the scalable wrapper with the editor
// inside, then the first paint of the whole window at its size.
void BM_OpenWindow (benchmark::State& state)
{
    ZorvathAudioProcessor processor;
    storeInterfacePercent ((int)state.range (0));
    // Fonts, look-and-feels and the pictures are shared once decoded; the first window of a
    // process pays for them (see BM_OpenWindowDecodingPictures).
    std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor());
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
        auto image = paintWhole (*window, 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["width"] = (double)896 * (double)state.range (0) / 100.0;
}

// The same with the decoded pictures dropped from JUCE's image cache before every open, as for
// the first window after the cache let them go.
void BM_OpenWindowDecodingPictures (benchmark::State& state)
{
    ZorvathAudioProcessor processor;
    storeInterfacePercent ((int)state.range (0));
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();
        std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
        auto image = paintWhole (*window, 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// The largest share of a cold open: decoding the 1792 x 1056 background picture.
void BM_DecodeBackground (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto image = juce::ImageFileFormat::loadFrom (BinaryData::QX_BG_png, BinaryData::QX_BG_pngSize);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
}

void BM_RepaintWindow (benchmark::State& state)
{
    ZorvathAudioProcessor processor;
    ZorvathAudioProcessorEditor editor (processor);
    const auto scale = scaleFor (state);
    juce::Image target (juce::Image::ARGB, juce::roundToInt (896 * scale), juce::roundToInt (528 * scale),
                        true);
    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (target.getPixelAt (1, 1));
    }
}

// The meter repaints only its own bounds when an LED moves.
void BM_RepaintMeter (benchmark::State& state)
{
    ZorvathAudioProcessor processor;
    ZorvathAudioProcessorEditor editor (processor);
    const auto scale = scaleFor (state);
    const auto meter = editor.levelMeter.getBounds();
    juce::Image target (juce::Image::ARGB, juce::roundToInt (896 * scale), juce::roundToInt (528 * scale),
                        true);
    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (meter);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (target.getPixelAt (meter.getCentreX(), meter.getCentreY()));
    }
}
} // namespace

BENCHMARK (BM_OpenWindow)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OpenWindowDecodingPictures)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DecodeBackground)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintWindow)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintMeter)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return runGuiBenchmarks (argc, argv);
}
