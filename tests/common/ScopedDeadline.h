#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with a failure when the scope it guards has not been left within the
// deadline, so that code which hangs fails its test at once instead of stalling the run until
// the test driver's own time-out. A hung call cannot be unwound, hence the immediate exit.
class ScopedDeadline
{
public:
    ScopedDeadline (std::chrono::seconds limit, std::string whatIsGuarded)
        : what (std::move (whatIsGuarded)), watcher ([this, limit] { watch (limit); })
    {
    }

    ~ScopedDeadline()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        wake.notify_one();
        watcher.join();
    }

    ScopedDeadline (const ScopedDeadline&) = delete;
    ScopedDeadline& operator= (const ScopedDeadline&) = delete;

private:
    void watch (std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (wake.wait_for (lock, limit, [this] { return finished; }))
            return;

        std::fprintf (stderr, "FAILED: %s did not finish within %lld s\n", what.c_str(),
                      static_cast<long long> (limit.count()));
        std::fflush (stderr);
        std::_Exit (EXIT_FAILURE);
    }

    std::string what;
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    std::thread watcher; // last: starts once everything it reads exists
};
