#pragma once

#include "TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The main of a benchmark program that paints: HOME in a temporary folder (a processor installs
// its presets there), JUCE's GUI set up around Google Benchmark's run. beforeShutdown releases
// what the benchmarks kept alive while JUCE still runs.
inline int runGuiBenchmarks (int argc, char** argv, const std::function<void()>& beforeShutdown = {})
{
    TemporaryHome home;
    if (!home.isReady())
        return 1;

    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeShutdown)
        beforeShutdown();
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
