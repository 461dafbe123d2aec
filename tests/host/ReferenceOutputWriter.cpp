// Build step of the plug-in host test: plays the fixed reference run through the product library
// (the code the plug-in binaries are built from) and writes the output, as raw native floats,
// to the file named on the command line. The host test compares the binaries' output with it.
#include "host/HostReferenceRun.h"

#include "engine/ZorvathAudioProcessor.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The processor installs presets into the home folder: never into a real one.
std::string useFreshHomeFolder()
{
    std::string pattern = "/tmp/zorvath-reference-home-XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
        return {};
    ::setenv ("HOME", pattern.c_str(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    return pattern;
}

std::vector<float> playReferenceRun()
{
    using namespace HostReferenceRun;

    ZorvathAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    for (const auto& setting : settings)
        processor.valueTreeState.getParameter (setting.id)->setValueNotifyingHost (setting.normalised);

    std::vector<float> output (numSamples);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < numBlocks; ++block)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, input (channel, block * blockSize + i));

        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < blockSize; ++i)
                output[indexOf (block, channel, i)] = buffer.getSample (channel, i);
    }
    processor.releaseResources();
    return output;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s output-file\n", argv[0]);
        return EXIT_FAILURE;
    }

    const auto home = useFreshHomeFolder();
    if (home.empty())
        return EXIT_FAILURE;

    bool written = false;
    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        const auto output = playReferenceRun();
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        written = file.replaceWithData (output.data(), output.size() * sizeof (float));
        juce::DeletedAtShutdown::deleteAll();
    }
    juce::File (home).deleteRecursively();
    return written ? EXIT_SUCCESS : EXIT_FAILURE;
}
