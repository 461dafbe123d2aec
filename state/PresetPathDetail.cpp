#include "state/PresetPathDetail.h"

#include <filesystem>
#include <system_error>

namespace PresetPaths
{
namespace
{
namespace fs = std::filesystem;

fs::path toPath (const juce::File& file)
{
    return fs::path (file.getFullPathName().toStdString());
}

// Resolves the links of the existing part of the path; empty when that fails.
fs::path resolved (const juce::File& file)
{
    std::error_code error;
    auto result = fs::weakly_canonical (toPath (file), error);
    return error ? fs::path() : result;
}

bool isBelow (const fs::path& parent, const fs::path& child)
{
    if (parent.empty() || child.empty())
        return false;

    auto p = parent.begin();
    auto c = child.begin();
    for (; p != parent.end(); ++p, ++c)
    {
        if (p->empty())
            continue; // a trailing separator
        if (c == child.end() || *p != *c)
            return false;
    }
    return c != child.end();
}

bool isLink (const juce::File& file)
{
    std::error_code error;
    return fs::is_symlink (fs::symlink_status (toPath (file), error));
}
} // namespace

bool liesInsideRoot (const juce::File& root, const juce::File& file)
{
    return file.isAChildOf (root) && isBelow (resolved (root), resolved (file));
}

bool liesInsideRootWithoutLinks (const juce::File& root, const juce::File& file)
{
    if (!file.isAChildOf (root))
        return false;

    for (auto f = file; f != root; f = f.getParentDirectory())
        if (isLink (f))
            return false;

    return liesInsideRoot (root, file);
}

bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return fs::is_regular_file (fs::status (toPath (file), error));
}

bool readSmallFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& out)
{
    if (!isRegularFile (file) || file.getSize() > maxBytes)
        return false;

    juce::FileInputStream stream (file);
    if (!stream.openedOk())
        return false;

    out.reset();
    // Read one byte past the limit so a file that grew since the size check is still refused.
    stream.readIntoMemoryBlock (out, static_cast<ssize_t> (maxBytes + 1));
    return static_cast<juce::int64> (out.getSize()) <= maxBytes;
}
} // namespace PresetPaths
