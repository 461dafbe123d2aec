#include "BenchCases.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

// processBlock at 48 kHz, stereo, 512-sample blocks. Reports nanoseconds per sample frame and
// the real-time factor (seconds of audio processed per second of CPU time).
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using Setup = std::function<void (ZorvathAudioProcessor&)>;

void runProcessBlock (benchmark::State& state, const Setup& setup, bool automateFrequencies)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZorvathAudioProcessor processor;
    setup (processor);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    BenchCases::fillTestSignal (source);

    juce::MidiBuffer midi;
    int block = 0;
    for (auto _ : state)
    {
        if (automateFrequencies)
        {
            state.PauseTiming();
            BenchCases::automateFrequencies (processor, block);
            state.ResumeTiming();
        }
        ++block;

        // A fresh copy of the same input each time (a few hundred nanoseconds of the timing).
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, source, ch, 0, blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["ns_per_sample"] = benchmark::Counter (static_cast<double> (state.iterations() * blockSize) * 1.0e-9,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (
        static_cast<double> (state.iterations() * blockSize) / sampleRate, benchmark::Counter::kIsRate);
}

void BM_DefaultPreset (benchmark::State& state)
{
    runProcessBlock (
        state, [] (ZorvathAudioProcessor&) {}, false);
}

void BM_EverythingOn (benchmark::State& state)
{
    runProcessBlock (state, BenchCases::everythingOn, false);
}

void BM_EverythingOff (benchmark::State& state)
{
    runProcessBlock (state, BenchCases::everythingOff, false);
}

void BM_FrequenciesAutomated (benchmark::State& state)
{
    runProcessBlock (
        state, [] (ZorvathAudioProcessor&) {}, true);
}
} // namespace

BENCHMARK (BM_DefaultPreset)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EverythingOn)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EverythingOff)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FrequenciesAutomated)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
