#pragma once

#include <csignal>
#include <sys/resource.h>

// Limits the size of every file this process writes while the scope lasts, as a full disk or a
// quota would: a write that would pass the limit comes up short, and the next one fails. The
// signal that would end the process at the limit (SIGXFSZ) is ignored meanwhile. No root needed.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        ::getrlimit (RLIMIT_FSIZE, &previous);
        auto limited = previous;
        limited.rlim_cur = bytes;
        applied = ::setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool isApplied() const { return applied; }

    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
    bool applied = false;
};
