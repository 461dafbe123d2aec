/*
 * Support for fuzzing one shared processor: initialise points HOME at a fresh temporary folder and
 * keeps JUCE's GUI initialiser alive, and processor() builds a single instance that every input
 * reuses. Host states are written and read through getStateInformation and setStateInformation,
 * with handleAsyncUpdate run by hand in place of the poller. pristineState caches one settled
 * state that resetToPristine and StartingPoint::build return to. ProcessorSnapshot copies
 * parameters, tree, both slots and the flags under stateLock, taking slotKeyLock only inside it,
 * and StartingPoint uses it to re-enter a set-up state without rebuilding it each time.
 */
#include "FuzzSupport.h"

#include "state/MemoryBlockCopy.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace FuzzSupport
{
namespace
{
// Empty until initialise succeeds, so removeHomeFolder does nothing if it runs earlier.
std::string homeFolder;
// Never deleted: it must outlive the processor, which is never deleted either.
juce::ScopedJuceInitialiser_GUI* juceInitialiser = nullptr;

void removeHomeFolder()
{
    if (!homeFolder.empty())
        juce::File (homeFolder).deleteRecursively();
}

// A host state as readable text, its slot blocks decoded.
juce::String describe (const juce::MemoryBlock& state)
{
    // Null when the bytes are not JUCE's binary XML form, which ends the description early.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int)state.getSize());
    if (xml == nullptr)
        return "(not binary XML)";

    auto text = xml->toString();
    for (auto* child : xml->getChildIterator())
    {
        juce::MemoryBlock block;
        // Only children tagged STATE_ whose text decodes as base64 are expanded, and they are
        // appended after the full XML text.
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
        // Writes the processor's own state back so both slots gain a baseline, then settles queued
        // work before reading the state that is cached.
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
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the XXXXXX in place, so
    // pattern holds the real path afterwards.
    std::string pattern =
        std::string (tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/zorvath-fuzz-home-XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
        fail ("cannot create a home folder");

    homeFolder = pattern;
    ::setenv ("HOME", homeFolder.c_str(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    // Runs only at a normal exit: the std::abort in fail skips atexit handlers and leaves the
    // folder behind.
    std::atexit (removeHomeFolder);

    // Kept for the whole process: the processor and JUCE's singletons outlive every input.
    juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
}

juce::File scratchFolder()
{
    // Each call returns the same folder, creating it when absent.
    const auto folder = juce::File (homeFolder).getChildFile ("scratch");
    folder.createDirectory();
    return folder;
}

ZorvathAudioProcessor& processor()
{
    // Built on first use, prepared at 48000 Hz with blocks of up to 512 samples, and kept for the
    // whole process.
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
    // The leading newline keeps the message off the end of any partial line already printed.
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
    // Writing the pristine state and reading it back must give identical bytes, or later
    // comparisons would mean nothing.
    require (hostState (p) == pristine, "the pristine state does not restore itself");
}

void runPendingMessageThreadWork (ZorvathAudioProcessor& p)
{
    // Called directly on the calling thread, so work queued by a state change is done before the
    // next check reads anything.
    p.handleAsyncUpdate();
}

void requireParametersInRange (ZorvathAudioProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        const float value = parameter->getValue();
        // Normalised values must lie in 0..1; a NaN fails isfinite before the range tests.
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
            // stateLock is taken before slotKeyLock, the order the processor's slot operations
            // use.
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
    // Both states are printed decoded, slot blocks included, so the differing part can be read.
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

void writeInput (const juce::File& file, const std::uint8_t* data, std::size_t size)
{
    // JUCE's replaceWithData writes a temporary file and renames it over the target: twice the
    // file-system work, for a safety that an input does not need.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    require (fd >= 0, "cannot write " + file.getFullPathName());
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);
        // A partial write advances data and continues; a return of 0 or an error stops the loop,
        // and the remaining size fails the check below.
        if (written <= 0)
            break;
        data += written;
        size -= (std::size_t)written;
    }
    ::close (fd);
    require (size == 0, "cannot write " + file.getFullPathName());
}

// Parameters and tree are copied before stateLock is taken; the slot fields are copied under it.
ProcessorSnapshot::ProcessorSnapshot (ZorvathAudioProcessor& p)
    : parameters (parameterValues (p)), tree (p.valueTreeState.copyState())
{
    const juce::ScopedLock state (p.stateLock);
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const auto& live = p.slots[i];
        auto& copy = slots[i];
        copy.block = live.stateBlock;
        {
            const juce::ScopedLock keys (p.slotKeyLock);
            copy.presetKey = live.presetKey;
        }
        copy.dirty = live.dirty.load();
        copy.hasBaseline = live.hasBaseline.load();
        for (size_t j = 0; j < copy.baseline.size(); ++j)
            copy.baseline[j] = live.baseline[j].load();
        copy.dirtyMask = live.dirtyMask.load();
    }
    isStateA = p.isStateA.load();
    shortcuts = p.uiShortcutsEnabled.load();
    bassResoPostDrive = p.bassResoPostDrive.load();
}

bool ProcessorSnapshot::matches (ZorvathAudioProcessor& p) const
{
    // The cheap atomic flags are compared first.
    if (isStateA != p.isStateA.load() || shortcuts != p.uiShortcutsEnabled.load() ||
        bassResoPostDrive != p.bassResoPostDrive.load())
        return false;

    // The tree as well as the values: a restored tree may carry more than the parameters.
    if (parameterValues (p) != parameters || !p.valueTreeState.state.isEquivalentTo (tree))
        return false;

    const juce::ScopedLock state (p.stateLock);
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const auto& live = p.slots[i];
        const auto& copy = slots[i];
        // Blocks are compared byte for byte; the baseline is compared value by value below.
        if (live.stateBlock != copy.block || live.dirty.load() != copy.dirty ||
            live.hasBaseline.load() != copy.hasBaseline || live.dirtyMask.load() != copy.dirtyMask)
            return false;
        for (size_t j = 0; j < copy.baseline.size(); ++j)
            if (live.baseline[j].load() != copy.baseline[j])
                return false;

        const juce::ScopedLock keys (p.slotKeyLock);
        if (live.presetKey != copy.presetKey)
            return false;
    }
    return true;
}

void ProcessorSnapshot::restoreInto (ZorvathAudioProcessor& p) const
{
    // A copy is handed over so that later changes to the live state never reach the snapshot's own
    // tree.
    p.valueTreeState.replaceState (tree.createCopy());
    {
        const juce::ScopedLock state (p.stateLock);
        for (size_t i = 0; i < slots.size(); ++i)
        {
            auto& live = p.slots[i];
            const auto& copy = slots[i];
            copyBlockInto (live.stateBlock, copy.block);
            {
                const juce::ScopedLock keys (p.slotKeyLock);
                live.presetKey = copy.presetKey;
            }
            live.dirty = copy.dirty;
            live.hasBaseline = copy.hasBaseline;
            for (size_t j = 0; j < copy.baseline.size(); ++j)
                live.baseline[j] = copy.baseline[j];
            live.dirtyMask = copy.dirtyMask;
        }
        p.isStateA = isStateA;
        p.uiShortcutsEnabled = shortcuts;
        p.bassResoPostDrive = bassResoPostDrive;
    }
    runPendingMessageThreadWork (p);
    // Called for its side effect of bringing the tree up to the parameters' values; the returned
    // copy is discarded.
    p.valueTreeState.copyState();
}

StartingPoint::StartingPoint (Step setUpStep, Step checkOnceStep)
    : setUp (std::move (setUpStep)), checkOnce (std::move (checkOnceStep))
{
}

// The first call builds the state from pristine, snapshots it, runs checkOnce, then rebuilds to
// prove build reproduces the snapshot. Later calls return at once on a match, otherwise restore
// the snapshot, and only if that still differs rebuild from scratch.
void StartingPoint::enter (ZorvathAudioProcessor& p)
{
    if (snapshot.has_value())
    {
        if (snapshot->matches (p))
            return;
        snapshot->restoreInto (p);
        if (snapshot->matches (p))
            return;
        build (p);
        require (snapshot->matches (p), "the starting point does not restore itself");
        return;
    }

    resetToPristine (p);
    setUp (p);
    runPendingMessageThreadWork (p);
    // Taken before checkOnce, so anything checkOnce changes is undone by the build that follows.
    snapshot.emplace (p);
    checkOnce (p);
    build (p);
    require (snapshot->matches (p), "the starting point does not restore itself");
}

bool StartingPoint::holds (ZorvathAudioProcessor& p) const
{
    // False before the first enter, when no snapshot exists.
    return snapshot.has_value() && snapshot->matches (p);
}

void StartingPoint::build (ZorvathAudioProcessor& p)
{
    // Starts from the pristine state rather than the current one, so the result does not depend on
    // earlier inputs.
    setHostState (p, pristineState());
    runPendingMessageThreadWork (p);
    setUp (p);
    runPendingMessageThreadWork (p);
    // Brings the tree up to the parameters' values, as the snapshot holds it.
    p.valueTreeState.copyState();
}
} // namespace FuzzSupport
