#include "state/PresetPathDetail.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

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

// Reads fd to its end into out; false on a read error or when it holds more than maxBytes. The
// buffer starts at the size the file had when measured and grows up to one byte past the limit,
// so a file that grew since then is still read whole or refused.
bool readToEnd (int fd, size_t measuredSize, size_t maxBytes, juce::MemoryBlock& out)
{
    out.setSize (juce::jmin (measuredSize, maxBytes) + 1);
    size_t filled = 0;
    for (;;)
    {
        if (filled == out.getSize())
        {
            if (filled > maxBytes)
                return false;
            out.setSize (juce::jmin (filled * 2, maxBytes + 1));
        }

        const auto got = ::read (fd, static_cast<char*> (out.getData()) + filled, out.getSize() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += static_cast<size_t> (got);
    }
    out.setSize (filled);
    return true;
}

enum class LinksOnTheWay
{
    none,
    some,
    unknown // a name on the way could not be examined
};

// Whether file, or a folder between root and it, is a symbolic link. file must lie below root
// by its path. A missing name is no link, and nothing below it exists.
LinksOnTheWay linksBetween (const juce::File& root, const juce::File& file)
{
    const auto rootLength = root.getFullPathName().getNumBytesAsUTF8();
    std::string path = file.getFullPathName().toStdString();
    while (path.size() > rootLength)
    {
        struct stat info;
        if (::lstat (path.c_str(), &info) == 0)
        {
            if (S_ISLNK (info.st_mode))
                return LinksOnTheWay::some;
        }
        else if (errno != ENOENT && errno != ENOTDIR)
        {
            return LinksOnTheWay::unknown;
        }
        path.resize (path.find_last_of ('/')); // the folder holding it
    }
    return LinksOnTheWay::none;
}
} // namespace

bool liesBelowRoot (const juce::File& root, const juce::File& file)
{
    return file.isAChildOf (root);
}

bool liesInsideRoot (const juce::File& root, const juce::File& file)
{
    if (!liesBelowRoot (root, file))
        return false;

    // Without a link below root the file resolves below root, wherever root itself leads. Only a
    // path through a link needs resolving, which costs system calls for every folder of it.
    if (linksBetween (root, file) == LinksOnTheWay::none)
        return true;
    return isBelow (resolved (root), resolved (file));
}

bool liesInsideRootWithoutLinks (const juce::File& root, const juce::File& file)
{
    return liesBelowRoot (root, file) && linksBetween (root, file) == LinksOnTheWay::none;
}

juce::File finalLinkTarget (const juce::File& file)
{
    const auto real = finalLinkTarget (file.getFullPathName().toStdString());
    return real.empty() ? juce::File() : juce::File (juce::String (real));
}

std::string finalLinkTarget (const std::string& start)
{
    constexpr int maxLinkHops = 40; // where the system itself gives up (ELOOP)

    fs::path path (start);
    for (int hop = 0;; ++hop)
    {
        std::error_code error;
        if (!fs::is_symlink (fs::symlink_status (path, error)) || error)
            break;
        const auto next = fs::read_symlink (path, error);
        if (error || hop == maxLinkHops)
            return {};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }

    // The folder is resolved by the system, so ".." after a linked folder goes where it would.
    std::error_code error;
    const auto folder = fs::canonical (path.parent_path(), error);
    if (error || !fs::is_directory (fs::status (folder, error)) || error)
        return {};

    const auto real = folder / path.filename();
    if (!fs::is_regular_file (fs::symlink_status (real, error)) || error)
        return {};
    return real.string();
}

bool replaceAtomically (const juce::File& source, const juce::File& target)
{
    return replaceAtomically (source.getFullPathName().toStdString(), target.getFullPathName().toStdString());
}

bool replaceAtomically (const std::string& source, const std::string& target)
{
    return !source.empty() && !target.empty() && std::rename (source.c_str(), target.c_str()) == 0;
}

bool isRegularFile (const juce::File& file)
{
    return isRegularFile (file.getFullPathName().toStdString());
}

bool isRegularFile (const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file (fs::status (path, error));
}

bool readSmallFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& out)
{
    return readSmallFile (file.getFullPathName().toStdString(), maxBytes, out);
}

bool readSmallFile (const std::string& path, juce::int64 maxBytes, juce::MemoryBlock& out)
{
    // Only an ordinary file is opened at all: opening a device or a pipe can block or act.
    struct stat info;
    if (path.empty() || maxBytes < 0 || ::stat (path.c_str(), &info) != 0 || !S_ISREG (info.st_mode) ||
        info.st_size > maxBytes)
        return false;

    const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;

    // The name may have been given to something else since the check: judge what was opened.
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxBytes;
    if (ok)
        ok = readToEnd (fd, static_cast<size_t> (info.st_size), static_cast<size_t> (maxBytes), out);
    ::close (fd);
    return ok;
}

namespace
{
// Ends in ".zix" in any letter case, with a name before it.
bool hasPresetExtension (const std::string& name)
{
    static const std::string extension = ".zix";
    if (name.size() <= extension.size())
        return false;
    return std::equal (extension.begin(), extension.end(), name.end() - (std::ptrdiff_t)extension.size(),
                       [] (char wanted, char c) { return wanted == std::tolower ((unsigned char)c); });
}

// Walks the presets folder with as few system calls as the directory entries allow: plain files
// in plain folders need none of their own; only links are resolved. Linked folders are entered
// after everything reachable without a link, so a link back into the root never takes a folder
// away from its own path (Factory presets never show up, deletable, under a link in User).
class PresetFolderWalk
{
public:
    explicit PresetFolderWalk (const juce::File& rootFolder) : root (toPath (rootFolder))
    {
        std::error_code error;
        realRoot = fs::canonical (root, error);
        if (error)
            realRoot.clear();
        else
            entered.insert (realRoot.native());
    }

    std::vector<std::string> run()
    {
        if (realRoot.empty())
            return {};

        walk (root, realRoot, 0);
        for (size_t i = 0; i < linkedFolders.size(); ++i)
        {
            const auto [folder, depth] = linkedFolders[i]; // a copy: the walk below may add more
            std::error_code error;
            const auto real = fs::canonical (folder, error);
            if (!error && entered.insert (real.native()).second)
                walk (folder, real, depth);
        }
        return found;
    }

private:
    static constexpr int maxDepth = 64;

    void walk (const fs::path& folder, const fs::path& realFolder, int depth)
    {
        std::error_code error;
        for (fs::directory_iterator it (folder, error), end; !error && it != end; it.increment (error))
        {
            const auto& entry = *it;
            const auto name = entry.path().filename().string();
            if (name.empty() || name[0] == '.')
                continue; // hidden, a save in progress among them

            std::error_code typeError;
            if (entry.is_directory (typeError))
                enterFolder (entry, realFolder / name, depth);
            else if (entry.is_regular_file (typeError) && hasPresetExtension (name))
                found.push_back (entry.path().string());
        }
    }

    void enterFolder (const fs::directory_entry& entry, const fs::path& realFolder, int depth)
    {
        if (depth >= maxDepth)
            return;

        std::error_code error;
        if (entry.is_symlink (error))
            linkedFolders.emplace_back (entry.path(), depth + 1);
        else if (entered.insert (realFolder.native()).second)
            walk (entry.path(), realFolder, depth + 1);
    }

    fs::path root, realRoot;
    std::set<std::string> entered;
    std::vector<std::pair<fs::path, int>> linkedFolders;
    std::vector<std::string> found;
};
} // namespace

juce::Array<juce::File> listPresetFiles (const juce::File& root)
{
    juce::Array<juce::File> files;
    for (const auto& path : listPresetPaths (root))
        files.add (juce::File (juce::String (path)));
    return files;
}

std::vector<std::string> listPresetPaths (const juce::File& root)
{
    if (!root.isDirectory())
        return {};
    return PresetFolderWalk (root).run();
}

namespace
{
// rename(2) that fails with EEXIST instead of replacing. Through the system call itself: older C
// libraries lack the renameat2 wrapper. -1 with errno EINVAL or ENOSYS where the file system or
// the kernel does not know the flag.
int renameWithoutReplacing (const char* from, const char* to)
{
#if defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned int renameNoReplace = 1u << 0; // RENAME_NOREPLACE
    return (int)::syscall (SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, renameNoReplace);
#else
    juce::ignoreUnused (from, to);
    errno = ENOSYS;
    return -1;
#endif
}

bool nameIsTaken (const char* path)
{
    struct stat info;
    return ::lstat (path, &info) == 0;
}
} // namespace

MoveOutcome moveWithoutReplacing (const juce::File& source, const juce::File& target)
{
    return moveWithoutReplacing (source.getFullPathName().toStdString(),
                                 target.getFullPathName().toStdString());
}

MoveOutcome moveWithoutReplacing (const std::string& source, const std::string& target)
{
    if (renameWithoutReplacing (source.c_str(), target.c_str()) == 0)
        return MoveOutcome::moved;
    if (errno == EEXIST)
        return MoveOutcome::targetExists;
    if (errno == EINVAL || errno == ENOSYS)
        return moveByHardLink (source, target);
    return MoveOutcome::failed;
}

MoveOutcome moveByHardLink (const juce::File& source, const juce::File& target)
{
    return moveByHardLink (source.getFullPathName().toStdString(), target.getFullPathName().toStdString());
}

MoveOutcome moveByHardLink (const std::string& source, const std::string& target)
{
    if (::link (source.c_str(), target.c_str()) == 0)
    {
        ::unlink (source.c_str());
        return MoveOutcome::moved;
    }
    if (errno == EEXIST)
        return MoveOutcome::targetExists;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK)
        return MoveOutcome::failed;

    if (nameIsTaken (target.c_str()))
        return MoveOutcome::targetExists;
    return std::rename (source.c_str(), target.c_str()) == 0 ? MoveOutcome::moved : MoveOutcome::failed;
}

bool removeListedPresetFile (const std::string& path)
{
    struct stat info;
    if (path.empty() || ::lstat (path.c_str(), &info) != 0)
        return false;
    if (!S_ISREG (info.st_mode) && !S_ISLNK (info.st_mode))
        return false;

    // unlink removes the entry itself: never a folder, never what a link points at.
    return ::unlink (path.c_str()) == 0;
}
} // namespace PresetPaths
