#pragma once

// This test program replaces the global allocation functions, the mutex entry points and the
// system calls that can block or wake another thread, so that everything one thread does in a
// stretch of code can be counted. Only the thread inside a Scope is counted.
namespace AudioThreadCounters
{
struct Counts
{
    int allocations = 0;
    int locks = 0;      // mutex acquisitions, whether they had to wait or not
    int futexWaits = 0; // waits in the kernel: a contended mutex, a condition or a raw futex wait
    int writes = 0;     // write, writev, send and sendmsg (a message queue's wake-up pipe)

    Counts& operator+= (const Counts& other) noexcept
    {
        allocations += other.allocations;
        locks += other.locks;
        futexWaits += other.futexWaits;
        writes += other.writes;
        return *this;
    }
};

// Counts what the constructing thread does until the Scope ends.
class Scope
{
public:
    Scope() noexcept;
    ~Scope();
    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;

    Counts counted() const noexcept;
};
} // namespace AudioThreadCounters
