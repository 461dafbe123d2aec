/*
 * Times processBlock under Google Benchmark for five cases: default parameters, everything on,
 * everything off, swept frequencies and swept gains. Every case goes through runProcessBlock,
 * which applies the case's settings before preparing the processor, then feeds the same stereo
 * test signal into each timed block. The automated cases change parameters between blocks with the
 * timer paused, so only the audio work is counted. main points HOME at a temporary folder before
 * any benchmark builds a processor.
 */
#include "BenchCases.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>

// processBlock at 48 kHz, stereo, 512-sample blocks. Reports nanoseconds per sample frame and
// the real-time factor (seconds of audio processed per second of CPU time).
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using Setup = std::function<void (ZorvathAudioProcessor&)>;

using Automation = void (*) (ZorvathAudioProcessor&, int block);

void runProcessBlock (benchmark::State& state, const Setup& setup, Automation automate = nullptr)
{
    // JUCE has to be running before the processor is built; declared first, it is also destroyed
    // last.
    juce::ScopedJuceInitialiser_GUI juce;
    ZorvathAudioProcessor processor;
    setup (processor);
    // The rate and block size are set, then prepareToPlay runs, both after the setup, so the
    // processor prepares with the case's parameters already in place.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    BenchCases::fillTestSignal (source);

    juce::MidiBuffer midi;
    int block = 0;
    for (auto _ : state)
    {
        // The block counter drives the automation, whose sweep repeats every 64 blocks.
        if (automate != nullptr)
        {
            state.PauseTiming();
            automate (processor, block);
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
    // A rate counter divides its value by the time taken, and kInvert turns that upside down:
    // 1,000 iterations make 512,000 frames, and 0.1 s / (512,000 × 1e-9) gives about 195 ns per
    // frame.
    state.counters["ns_per_sample"] =
        benchmark::Counter (static_cast<double> (state.iterations() * blockSize) * 1.0e-9,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The seconds of audio processed, divided by the time taken: 512,000 frames / 48,000 Hz is
    // 10.67 s, which in 0.1 s gives a factor of about 107.
    state.counters["realtime_factor"] = benchmark::Counter (
        static_cast<double> (state.iterations() * blockSize) / sampleRate, benchmark::Counter::kIsRate);
}

void BM_DefaultPreset (benchmark::State& state)
{
    // An empty setup leaves every parameter at the processor's default.
    runProcessBlock (state, [] (ZorvathAudioProcessor&) {});
}

void BM_EverythingOn (benchmark::State& state)
{
    runProcessBlock (state, BenchCases::everythingOn);
}

void BM_EverythingOff (benchmark::State& state)
{
    runProcessBlock (state, BenchCases::everythingOff);
}

void BM_FrequenciesAutomated (benchmark::State& state)
{
    runProcessBlock (
        state, [] (ZorvathAudioProcessor&) {}, BenchCases::automateFrequencies);
}

void BM_GainsAutomated (benchmark::State& state)
{
    runProcessBlock (
        state, [] (ZorvathAudioProcessor&) {}, BenchCases::automateGains);
}
} // namespace

BENCHMARK (BM_DefaultPreset)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EverythingOn)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EverythingOff)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FrequenciesAutomated)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GainsAutomated)->Unit (benchmark::kMicrosecond);

// The processors install factory presets into HOME: give them a folder of their own.
int main (int argc, char** argv)
{
    // Made before any benchmark runs, so every processor finds the temporary HOME; the folder is
    // removed when main returns.
    const TemporaryHome home;
    if (!home.isReady())
    {
        std::fprintf (stderr, "could not make a temporary home folder\n");
        return 1;
    }

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
