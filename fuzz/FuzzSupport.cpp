#include "FuzzSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzSupport
{
namespace
{
std::string homeFolder;
juce::ScopedJuceInitialiser_GUI* juceInitialiser = nullptr;

void removeHomeFolder()
{
    if (!homeFolder.empty())
        juce::File (homeFolder).deleteRecursively();
}

// A host state as readable text, its slot blocks decoded.
juce::String describe (const juce::MemoryBlock& state)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int)state.getSize());
    if (xml == nullptr)
        return "(not binary XML)";

    auto text = xml->toString();
    for (auto* child : xml->getChildIterator())
    {
        juce::MemoryBlock block;
        if (child->getTagName().startsWith ("STATE_") && block.fromBase64Encoding (child->getAllSubText()))
        {
            const auto slot = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int)block.getSize());
            text << child->getTagName() << ":\n" << (slot != nullptr ? slot->toString() : "(no XML)");
        }
    }
    return text;
}

const juce::MemoryBlock& pristineState()
{
    // The state of a processor built and prepared as a host would, once restored: a restore
    // gives both slots a baseline, so only from then on does the state restore itself exactly.
    static const juce::MemoryBlock state = []
    {
        auto& p = processor();
        setHostState (p, hostState (p));
        runPendingMessageThreadWork (p);
        return hostState (p);
    }();
    return state;
}
} // namespace

void initialise()
{
    const auto* tmp = std::getenv ("TMPDIR");
    std::string pattern =
        std::string (tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/zorvath-fuzz-home-XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
        fail ("cannot create a home folder");

    homeFolder = pattern;
    ::setenv ("HOME", homeFolder.c_str(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    std::atexit (removeHomeFolder);

    // Kept for the whole process: the processor and JUCE's singletons outlive every input.
    juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
}

juce::File scratchFolder()
{
    const auto folder = juce::File (homeFolder).getChildFile ("scratch");
    folder.createDirectory();
    return folder;
}

ZorvathAudioProcessor& processor()
{
    static auto* instance = []
    {
        auto* p = new ZorvathAudioProcessor();
        p->prepareToPlay (48000.0, 512);
        return p;
    }();
    return *instance;
}

void fail (const juce::String& what)
{
    std::fprintf (stderr, "\n==== fuzz check failed: %s\n", what.toRawUTF8());
    std::fflush (stderr);
    std::abort();
}

juce::MemoryBlock hostState (ZorvathAudioProcessor& p)
{
    juce::MemoryBlock state;
    p.getStateInformation (state);
    return state;
}

void setHostState (ZorvathAudioProcessor& p, const juce::MemoryBlock& state)
{
    p.setStateInformation (state.getData(), (int)state.getSize());
}

void resetToPristine (ZorvathAudioProcessor& p)
{
    const auto& pristine = pristineState();
    setHostState (p, pristine);
    runPendingMessageThreadWork (p);
    require (hostState (p) == pristine, "the pristine state does not restore itself");
}

void runPendingMessageThreadWork (ZorvathAudioProcessor& p)
{
    p.handleAsyncUpdate();
}

void requireParametersInRange (ZorvathAudioProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        const float value = parameter->getValue();
        require (std::isfinite (value) && value >= 0.0f && value <= 1.0f,
                 "parameter " + parameter->getName (64) + " holds " + juce::String (value));
    }
}

void requireSlotsUsable (ZorvathAudioProcessor& p)
{
    for (int slot = 0; slot < 2; ++slot)
    {
        const auto name = juce::String ("slot ") + (slot == 0 ? "A" : "B");
        juce::MemoryBlock block;
        require (p.getStateSlotBlock (slot, block), name + " has no valid block");
        {
            const juce::ScopedLock state (p.stateLock);
            const juce::ScopedLock keys (p.slotKeyLock);
            require (p.slots[(size_t)slot].presetKey.isNotEmpty(), name + " has an empty key");
        }
        std::vector<float> baseline;
        p.getSlotBaseline (slot, baseline);
        for (const float value : baseline)
            require (std::isfinite (value) && value >= 0.0f && value <= 1.0f,
                     name + " has a baseline value " + juce::String (value));
    }
}

void requireHostStateRoundTrip (ZorvathAudioProcessor& p)
{
    const auto first = hostState (p);
    setHostState (p, first);
    runPendingMessageThreadWork (p);
    const auto second = hostState (p);
    if (first != second)
    {
        fail ("host state changed in a write-read round trip\nwritten:\n" + describe (first) +
              "\nread back and written again:\n" + describe (second));
    }
}

std::vector<float> parameterValues (ZorvathAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

juce::MemoryBlock toBlock (const std::uint8_t* data, std::size_t size)
{
    return juce::MemoryBlock (data, size);
}
} // namespace FuzzSupport
