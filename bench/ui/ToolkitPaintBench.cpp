#include "engine/ZorvathAudioProcessor.h"
#include "ui/GuiBenchmarkMain.h"
#include "ui/toolkit/BarButton.h"
#include "ui/toolkit/EmbeddedTypefaces.h"
#include "ui/toolkit/InfoPanel.h"
#include "ui/toolkit/LEDBar.h"
#include "ui/toolkit/PanelPainter.h"
#include "ui/toolkit/PanelPainterDetail.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// What one repaint of each control costs, at 1x and 2x (argument: scale in per cent). The meter
// repaints up to 60 times a second while the window is open, so its frame matters most.
namespace
{
// Made on first use inside JUCE's lifetime and destroyed before JUCE shuts down.
std::unique_ptr<ZorvathAudioProcessor> processorForMeters;

ZorvathAudioProcessor& sharedProcessor()
{
    if (processorForMeters == nullptr)
        processorForMeters = std::make_unique<ZorvathAudioProcessor>();
    return *processorForMeters;
}

void paintRepeatedly (benchmark::State& state, juce::Component& component)
{
    const auto scale = (float)state.range (0) / 100.0f;
    juce::Image target (juce::Image::ARGB, juce::roundToInt ((float)component.getWidth() * scale),
                        juce::roundToInt ((float)component.getHeight() * scale), true);
    juce::Graphics g (target);
    g.addTransform (juce::AffineTransform::scale (scale));

    for (auto _ : state)
    {
        component.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (target.getPixelData());
    }
}

// A meter with every LED in use: full, partial (the knee) and dark ones.
void ledMeterPaint (benchmark::State& state)
{
    auto& processor = sharedProcessor();
    LEDBar meter (processor);
    meter.setBounds (0, 0, 44, 170);
    for (int tick = 0; tick < 100; ++tick)
    {
        processor.peakLevelDb[0] = -6.0f;
        processor.peakLevelDb[1] = -1.0f;
        ++processor.meterUpdateCount;
        meter.timerCallback();
    }
    paintRepeatedly (state, meter);
}

// One tick of the meter's timer on a moving signal: the work done even when nothing repaints.
void ledMeterTick (benchmark::State& state)
{
    auto& processor = sharedProcessor();
    LEDBar meter (processor);
    meter.setBounds (0, 0, 44, 170);
    int step = 0;
    for (auto _ : state)
    {
        const auto level = -40.0f + (float)(step++ % 40);
        processor.peakLevelDb[0] = level;
        processor.peakLevelDb[1] = level;
        ++processor.meterUpdateCount;
        meter.timerCallback();
    }
}

void barButtonPaint (benchmark::State& state)
{
    BarButton button ("Mastering Crispy High End", makeMontserratMediumFont (16.0f));
    button.barStyle = button.lightTextWhenOff = true;
    button.hoverLevel = 0.5f;
    button.setBounds (0, 0, 340, 40);
    paintRepeatedly (state, button);
}

// The info panel with its two shadows drawn from the cache (warmed by the first paint).
void panelPaintCached (benchmark::State& state)
{
    InfoPanel panel;
    panel.setBounds (0, 0, 400, 200);
    paintRepeatedly (state, panel);
}

// A cache miss: rendering and blurring one shadow of a 480 x 180 dialog (716 x 416 pixels).
void shadowRenderOnMiss (benchmark::State& state)
{
    const int pad = PanelPainterDetail::shadowPadding (52);
    for (auto _ : state)
    {
        juce::Image image (juce::Image::ARGB, 496 + 2 * pad, 196 + 2 * pad, true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colour (0x7A000000));
            g.fillRoundedRectangle ((float)pad, (float)pad, 496.0f, 196.0f, 12.0f);
        }
        PanelPainterDetail::stackBlur (image, 52);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}
} // namespace

BENCHMARK (ledMeterPaint)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (ledMeterTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (barButtonPaint)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (panelPaintCached)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (shadowRenderOnMiss)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    return runGuiBenchmarks (argc, argv, [] { processorForMeters.reset(); });
}
