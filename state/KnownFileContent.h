#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>

// Whether a file holds an expected content, read only when the file system shows that something
// may have changed since it was last seen to hold it. Any write to a file moves its change time
// on and a replacement brings another inode, so a file whose status still matches the one taken
// before its content last matched holds that content still. A change inside the file system's
// clock tick could leave the change time as it was, so a file changed in the last few seconds is
// always read.
class KnownFileContent
{
public:
    // expected must outlive this object (the embedded presets do).
    KnownFileContent (juce::File file, const void* expected, size_t expectedSize);

    const juce::File& getFile() const noexcept { return file; }

    // Whether this object checks file against exactly these bytes.
    bool expects (const void* data, size_t size) const noexcept;

    // Whether the file, links followed, is an ordinary file holding exactly the expected bytes.
    bool holdsExpected();

private:
    bool statusUnchanged (const struct stat& now) const noexcept;

    juce::File file;
    const void* expected;
    size_t expectedSize;
    struct stat matched{}; // the status taken before the content last matched
    bool matchedKnown = false;
};
