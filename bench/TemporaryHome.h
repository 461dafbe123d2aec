#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

// Points HOME at a fresh, empty folder for the life of the object, so that a processor built by
// a benchmark installs its presets there and never reads, writes or deletes the user's own.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        std::string pattern = "/tmp/zorvath-bench-home-XXXXXX";
        if (::mkdtemp (pattern.data()) == nullptr)
            return;

        folder = pattern;
        ::setenv ("HOME", folder.c_str(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
    }

    ~TemporaryHome()
    {
        if (!folder.empty())
            juce::File (folder).deleteRecursively();
    }

    // False when no folder could be made: the caller must not build a processor then.
    bool isReady() const noexcept { return !folder.empty(); }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

private:
    std::string folder;
};
