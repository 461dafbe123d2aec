#include "state/AtomicFileWriter.h"

#include "state/PresetPathDetail.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFileWriter
{
namespace
{
// A short write is not an error to write(2): it returns what fit, and only the next call
// reports the full disk or the size limit. So the loop goes on until every byte is out or a
// call fails.
bool writeEveryByte (int descriptor, const char* bytes, size_t size)
{
    while (size > 0)
    {
        const auto done = ::write (descriptor, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        size -= static_cast<size_t> (done);
    }
    return true;
}

// Writes the temporary file whole: every byte, its size checked, synced, closed. The name must
// be new (O_EXCL), so nothing that appeared there meanwhile, a link included, is written through.
Result writeTemporary (const juce::File& temporary, const void* data, size_t size)
{
    const auto descriptor =
        ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return Result::openFailed;

    struct stat info;
    bool ok = writeEveryByte (descriptor, static_cast<const char*> (data), size) &&
              ::fstat (descriptor, &info) == 0 && info.st_size == static_cast<off_t> (size) &&
              ::fsync (descriptor) == 0;
    // Some file systems (NFS, quotas) report a failed write only when the file is closed.
    ok = ::close (descriptor) == 0 && ok;
    return ok ? Result::written : Result::writeFailed;
}

// The rename itself is made durable too, where the folder can be synced; a folder that cannot
// be opened for it (no read access) costs only that.
void syncFolderOf (const juce::File& file)
{
    const auto descriptor =
        ::open (file.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0)
    {
        ::fsync (descriptor);
        ::close (descriptor);
    }
}
} // namespace

Result write (const juce::File& target, const void* data, size_t size, Commit commit)
{
    if (data == nullptr && size > 0)
        return Result::writeFailed;

    // Hidden, so that a write cut short by a crash never shows up as a preset; beside the target,
    // so that the rename stays on its file system. The file goes when this returns, whichever
    // way it ends.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    if (const auto written = writeTemporary (temporary.getFile(), data, size); written != Result::written)
        return written;

    if (commit == Commit::keepExisting)
    {
        const auto moved = PresetPaths::moveWithoutReplacing (temporary.getFile(), target);
        if (moved == PresetPaths::MoveOutcome::targetExists)
            return Result::targetExists;
        if (moved == PresetPaths::MoveOutcome::failed)
            return Result::replaceFailed;
    }
    // Not JUCE's overwriteTargetFileWithTemporary, which deletes the old file before moving the
    // new one in: a failure between the two steps would lose it.
    else if (!PresetPaths::replaceAtomically (temporary.getFile(), target))
    {
        return Result::replaceFailed;
    }

    syncFolderOf (target);
    return Result::written;
}

Result write (const juce::File& target, const juce::String& text, Commit commit)
{
    return write (target, text.toRawUTF8(), text.getNumBytesAsUTF8(), commit);
}

Result write (const juce::File& target, const juce::XmlElement& xml, Commit commit)
{
    juce::MemoryOutputStream text;
    xml.writeTo (text, {});
    return write (target, text.getData(), text.getDataSize(), commit);
}
} // namespace AtomicFileWriter
