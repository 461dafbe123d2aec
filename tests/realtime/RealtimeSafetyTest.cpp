#include "engine/ZorvathAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

// This program replaces the global allocation functions and the mutex entry points, so that
// everything the audio thread does inside processBlock can be counted.
namespace
{
thread_local bool watching = false;
std::atomic<int> allocations{0};
std::atomic<int> locks{0};

void noteAllocation() noexcept
{
    if (watching)
        allocations.fetch_add (1);
}

void noteLock() noexcept
{
    if (watching)
        locks.fetch_add (1);
}
} // namespace

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        noteLock();
        static const auto next =
            reinterpret_cast<int (*) (pthread_mutex_t*)> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        return next (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        noteLock();
        static const auto next =
            reinterpret_cast<int (*) (pthread_mutex_t*)> (dlsym (RTLD_NEXT, "pthread_mutex_trylock"));
        return next (mutex);
    }
}

namespace
{
void* allocate (std::size_t size)
{
    noteAllocation();
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    if (void* p = __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void operator delete (void* p) noexcept
{
    free (p);
}
void operator delete[] (void* p) noexcept
{
    free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    free (p);
}

namespace
{
struct Watch
{
    Watch()
    {
        allocations = 0;
        locks = 0;
        watching = true;
    }
    ~Watch() { watching = false; }
};

void set (ZorvathAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Without this the test below could pass with hooks that see nothing.
TEST (RealtimeSafetyTest, HooksSeeAllocationsAndLocks)
{
    int seenAllocations = 0;
    int seenLocks = 0;
    {
        Watch watch;
        // Called directly: a compiler may drop a new-expression whose result goes unused.
        void* p = ::operator new (sizeof (int));
        ::operator delete (p);
        juce::CriticalSection lock;
        const juce::ScopedLock held (lock);
        seenAllocations = allocations.load();
        seenLocks = locks.load();
    }
    EXPECT_GE (seenAllocations, 1);
    EXPECT_GE (seenLocks, 1);
}

TEST (RealtimeSafetyTest, ProcessBlockNeitherAllocatesNorLocks)
{
    ZorvathAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> stereo (2, 512), mono (1, 512), oversized (2, 40000);
    juce::MidiBuffer midi;
    juce::Random random (5);
    int totalAllocations = 0;
    int totalLocks = 0;

    for (int block = 0; block < 300; ++block)
    {
        // Parameter and switch changes between blocks, as automation and the developer panel make.
        set (processor, ParameterIds::clipMode, static_cast<float> (block % 3));
        set (processor, ParameterIds::bassFrequency, 10.0f + 230.0f * random.nextFloat());
        set (processor, ParameterIds::mainDriveFrequency, 20.0f + 19980.0f * random.nextFloat());
        set (processor, ParameterIds::mainDriveQ, 100.0f * random.nextFloat());
        set (processor, ParameterIds::big, block % 5 == 0 ? 0.0f : 100.0f * random.nextFloat());
        set (processor, ParameterIds::bassDrive, 100.0f * random.nextFloat());
        set (processor, ParameterIds::bassAmplitude, 100.0f * random.nextFloat());
        set (processor, ParameterIds::mainDriveSaturation, 100.0f * random.nextFloat());
        set (processor, ParameterIds::msDelayForPhase, 6.0f * random.nextFloat());
        set (processor, ParameterIds::wetPolarity, static_cast<float> ((block / 4) % 2));
        set (processor, ParameterIds::globalMix, 100.0f * random.nextFloat());
        set (processor, ParameterIds::bypassOn, block % 11 == 0 ? 1.0f : 0.0f);
        set (processor, ParameterIds::trafoOn, static_cast<float> ((block / 3) % 2));
        processor.v3Enabled = (block / 5) % 2 == 0;
        processor.bassResoPostDrive = (block / 7) % 2 == 0;
        processor.gritFrequencyLimit = 60.0f + static_cast<float> (block % 200);

        auto& buffer = block % 50 == 49 ? oversized : (block % 13 == 0 ? mono : stereo);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);

        {
            Watch watch;
            processor.processBlock (buffer, midi);
            totalAllocations += allocations.load();
            totalLocks += locks.load();
        }
    }

    EXPECT_EQ (totalAllocations, 0);
    EXPECT_EQ (totalLocks, 0);
    EXPECT_EQ (processor.meterUpdateCount.load(), 300 + 6 * 1); // oversized blocks run as two passes
}
} // namespace
