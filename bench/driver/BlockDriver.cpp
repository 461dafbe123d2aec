/*
 * Pushes a fixed number of blocks through processBlock for one named case, with no timing, so that
 * a profiler's counts measure the processing alone. A processor is built inside a temporary HOME
 * and a running JUCE. The case is applied and the processor prepared. Then each block runs the
 * optional automation, copies the same test signal in and processes it. The last sample of each
 * block's left channel is summed and printed, so the processed output is actually used.
 */
#include "BenchCases.h"
#include "TemporaryHome.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs a fixed number of 512-sample stereo blocks at 48 kHz through processBlock for one of the
// benchmark cases, so that instruction counts (valgrind --tool=callgrind) are comparable from
// run to run: zorvath_block_driver default|on|off|automated|gains [blocks]
int main (int argc, char** argv)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const char* name = argc > 1 ? argv[1] : "default";
    // atoi gives 0 for text that is not a number, and the loop then runs no blocks.
    const int blocks = argc > 2 ? std::atoi (argv[2]) : 200;

    const TemporaryHome home;
    if (!home.isReady())
    {
        std::fprintf (stderr, "could not make a temporary home folder\n");
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    ZorvathAudioProcessor processor;
    void (*automate) (ZorvathAudioProcessor&, int) = nullptr;
    // "automated" and "gains" only choose an automation function and keep the default parameters.
    // "on" and "off" apply their settings once, "default" changes nothing, and any other name
    // exits with 1.
    if (std::strcmp (name, "automated") == 0)
        automate = BenchCases::automateFrequencies;
    else if (std::strcmp (name, "gains") == 0)
        automate = BenchCases::automateGains;
    else if (std::strcmp (name, "on") == 0)
        BenchCases::everythingOn (processor);
    else if (std::strcmp (name, "off") == 0)
        BenchCases::everythingOff (processor);
    else if (std::strcmp (name, "default") != 0)
    {
        std::fprintf (stderr, "unknown case %s\n", name);
        return 1;
    }

    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    BenchCases::fillTestSignal (source);

    juce::MidiBuffer midi;
    float checksum = 0.0f;
    for (int block = 0; block < blocks; ++block)
    {
        // Unlike in the benchmark, the automation is part of what gets counted here.
        if (automate != nullptr)
            automate (processor, block);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, source, ch, 0, blockSize);
        processor.processBlock (buffer, midi);
        // One sample per block keeps the output live without adding work that grows with block
        // size.
        checksum += buffer.getSample (0, blockSize - 1);
    }
    std::printf ("%s: %d blocks, last-sample sum %.9g\n", name, blocks, static_cast<double> (checksum));
    return 0;
}
