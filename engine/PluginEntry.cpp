#include "engine/ZorvathAudioProcessor.h"

// The plug-in wrappers' entry point: one new instance per load.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZorvathAudioProcessor();
}
