/*
 * Replaces the allocation functions, operator new and delete, mutex locking, condition and
 * semaphore waits, raw futex system calls and the write family. The counting overrides bump a
 * thread-local tally only while a Scope is open on the calling thread. Each then forwards to the C
 * library, either through its __libc_ allocator entry points or through the definition found next
 * after this program. Scope clears the tally and turns counting on, counted() reads a snapshot,
 * and the destructor turns counting off. Because both flag and tally are thread-local, other
 * threads never add to a Scope's numbers.
 */
#include "AudioThreadCounters.h"

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <linux/futex.h>
#include <new>
#include <pthread.h>
#include <semaphore.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{
// Plain thread-locals: no constructor, so reading them never allocates or locks.
thread_local bool watching = false;
// Cleared by each Scope's constructor, so whatever an earlier Scope on the same thread counted is
// lost.
thread_local AudioThreadCounters::Counts counts;

// These run inside the malloc and lock overrides, so they touch nothing but the two thread-locals;
// anything heavier could recurse into the overrides.
void noteAllocation() noexcept
{
    if (watching)
        ++counts.allocations;
}

void noteLock() noexcept
{
    if (watching)
        ++counts.locks;
}

void noteFutexWait() noexcept
{
    if (watching)
        ++counts.futexWaits;
}

void noteWrite() noexcept
{
    if (watching)
        ++counts.writes;
}

// The next definition of a function this program replaces: the C library's own.
template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

// The condition functions exist in two versions; the unversioned look-up would find the old one.
template <typename Function>
Function nextCondition (const char* name)
{
    if (void* versioned = dlvsym (RTLD_NEXT, name, "GLIBC_2.3.2"))
        return reinterpret_cast<Function> (versioned);
    return next<Function> (name);
}
} // namespace

namespace AudioThreadCounters
{
Scope::Scope() noexcept
{
    // The tally is cleared before counting starts. A Scope nested in another on the same thread
    // zeroes the outer tally, and its destructor stops counting for both.
    counts = {};
    watching = true;
}

Scope::~Scope()
{
    watching = false;
}

Counts Scope::counted() const noexcept
{
    // A copy taken now; counting goes on until the Scope ends, so read it right after the code
    // being measured.
    return counts;
}
} // namespace AudioThreadCounters

extern "C"
{
    // The allocator's own entry points; calling them directly keeps the overrides below from
    // re-entering themselves.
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

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        // Reports failure through its return value rather than errno, as posix_memalign is
        // specified to.
        return *result != nullptr ? 0 : ENOMEM;
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    // A lock that cannot be taken at once waits in the kernel: that wait is counted as well.
    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        static const auto tryLock = next<int (*) (pthread_mutex_t*)> ("pthread_mutex_trylock");
        static const auto lock = next<int (*) (pthread_mutex_t*)> ("pthread_mutex_lock");
        noteLock();
        // The real trylock is called through the pointer, not the override, so it is not counted
        // as a second lock. Inside a Scope, an uncontended lock adds 1 to locks and 0 to
        // futexWaits, while a contended one adds 1 to each. Outside a Scope, trylock is skipped
        // and the real lock runs directly.
        if (watching && tryLock (mutex) == 0)
            return 0;
        if (watching)
            noteFutexWait();
        return lock (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        static const auto tryLock = next<int (*) (pthread_mutex_t*)> ("pthread_mutex_trylock");
        noteLock();
        return tryLock (mutex);
    }

    int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
    {
        static const auto wait =
            nextCondition<int (*) (pthread_cond_t*, pthread_mutex_t*)> ("pthread_cond_wait");
        // Counted before the call, whether or not the thread actually goes to sleep.
        noteFutexWait();
        return wait (condition, mutex);
    }

    int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex,
                                const struct timespec* until)
    {
        static const auto wait =
            nextCondition<int (*) (pthread_cond_t*, pthread_mutex_t*, const struct timespec*)> (
                "pthread_cond_timedwait");
        noteFutexWait();
        return wait (condition, mutex, until);
    }

    int pthread_cond_clockwait (pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock,
                                const struct timespec* until)
    {
        static const auto wait =
            next<int (*) (pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*)> (
                "pthread_cond_clockwait");
        noteFutexWait();
        return wait (condition, mutex, clock, until);
    }

    int sem_wait (sem_t* semaphore)
    {
        static const auto wait = next<int (*) (sem_t*)> ("sem_wait");
        noteFutexWait();
        return wait (semaphore);
    }

    long syscall (long number, ...)
    {
        static const auto call = next<long (*) (long, ...)> ("syscall");
        va_list args;
        va_start (args, number);
        // A variadic call cannot be passed on as it is, so six longs, the most a Linux system call
        // takes, are read and forwarded.
        long a[6];
        for (auto& arg : a)
            arg = va_arg (args, long);
        va_end (args);

        if (number == SYS_futex)
        {
            // The mask strips the private and realtime-clock flags, so FUTEX_WAIT_PRIVATE
            // (FUTEX_WAIT | 128) counts as FUTEX_WAIT.
            const auto op = (int)a[1] & FUTEX_CMD_MASK;
            if (op == FUTEX_WAIT || op == FUTEX_WAIT_BITSET || op == FUTEX_LOCK_PI)
                noteFutexWait();
        }
        return call (number, a[0], a[1], a[2], a[3], a[4], a[5]);
    }

    ssize_t write (int fd, const void* data, size_t size)
    {
        static const auto call = next<ssize_t (*) (int, const void*, size_t)> ("write");
        // Counted whatever the descriptor, size or outcome.
        noteWrite();
        return call (fd, data, size);
    }

    ssize_t writev (int fd, const struct iovec* parts, int count)
    {
        static const auto call = next<ssize_t (*) (int, const struct iovec*, int)> ("writev");
        noteWrite();
        return call (fd, parts, count);
    }

    ssize_t send (int fd, const void* data, size_t size, int flags)
    {
        static const auto call = next<ssize_t (*) (int, const void*, size_t, int)> ("send");
        noteWrite();
        return call (fd, data, size, flags);
    }

    ssize_t sendmsg (int fd, const struct msghdr* message, int flags)
    {
        static const auto call = next<ssize_t (*) (int, const struct msghdr*, int)> ("sendmsg");
        noteWrite();
        return call (fd, message, flags);
    }
}

namespace
{
void* allocate (std::size_t size)
{
    noteAllocation();
    // A zero size becomes one byte so that operator new still returns a distinct non-null pointer.
    // Failure throws rather than returning null.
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
    // The nothrow forms count the allocation just the same but return null on failure instead of
    // throwing.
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
    // Every block comes from __libc_malloc or __libc_memalign, which the C library's free
    // releases. The size and alignment arguments of the other forms go unused.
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
