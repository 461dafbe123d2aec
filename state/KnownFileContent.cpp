#include "state/KnownFileContent.h"

#include "state/PresetPathDetail.h"

#include <ctime>

namespace
{
bool sameTime (const timespec& a, const timespec& b) noexcept
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Longer than the coarsest clock tick of a file system in use (FAT's two seconds).
constexpr time_t settledSeconds = 3;

bool settledBefore (const struct stat& status, time_t now) noexcept
{
    return status.st_ctim.tv_sec + settledSeconds < now;
}
} // namespace

KnownFileContent::KnownFileContent (juce::File fileToCheck, const void* expectedData, size_t size)
    : file (std::move (fileToCheck)), expected (expectedData), expectedSize (size)
{
}

bool KnownFileContent::expects (const void* data, size_t size) const noexcept
{
    return data == expected && size == expectedSize;
}

bool KnownFileContent::holdsExpected()
{
    // Taken before the content is read: a change after it shows as a different status next time.
    struct stat now;
    if (::stat (file.getFullPathName().toRawUTF8(), &now) != 0 || !S_ISREG (now.st_mode))
    {
        matchedKnown = false;
        return false;
    }
    if (matchedKnown && statusUnchanged (now))
        return true;

    juce::MemoryBlock content;
    const bool holds = PresetPaths::readSmallFile (file, static_cast<juce::int64> (expectedSize), content) &&
                       content.matches (expected, expectedSize);
    matched = now;
    matchedKnown = holds && settledBefore (now, ::time (nullptr));
    return holds;
}

bool KnownFileContent::statusUnchanged (const struct stat& now) const noexcept
{
    return now.st_dev == matched.st_dev && now.st_ino == matched.st_ino && now.st_size == matched.st_size &&
           now.st_mode == matched.st_mode && sameTime (now.st_mtim, matched.st_mtim) &&
           sameTime (now.st_ctim, matched.st_ctim);
}
