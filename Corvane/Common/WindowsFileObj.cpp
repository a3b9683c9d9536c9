/*
 * Maps the local file object's operations onto POSIX calls on one descriptor held in a UniqueFd.
 * Every open reads and writes, and the descriptor is closed on exec. ReadAt and WriteAt seek first
 * and then share the loops of Read and Write, so they move the file position too; offsets beyond
 * off_t's range are refused before any seek.
 */
#include "Corvane/Common/WindowsFileObj.h"

#include "Corvane/Common/LocalFolders.h"

#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane {

namespace {

constexpr auto MaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());

} // namespace

bool WindowsFileObj::Exists() const
{
    struct stat info {};
    // A directory at the path does not count as an existing file.
    return stat(ToSystemPath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool WindowsFileObj::Delete()
{
    return unlink(ToSystemPath(path).c_str()) == 0;
}

bool WindowsFileObj::OpenWith(int flags)
{
    handle.Reset(open(ToSystemPath(path).c_str(), flags | O_RDWR | O_CLOEXEC, 0644));
    return handle.IsValid();
}

bool WindowsFileObj::Create()
{
    return OpenWith(O_CREAT | O_TRUNC);
}

bool WindowsFileObj::Open()
{
    return OpenWith(0);
}

bool WindowsFileObj::Flush()
{
    return fsync(handle.Get()) == 0;
}

int WindowsFileObj::Close()
{
    // 1 only when a descriptor was held and closed without error; closing a closed object gives 0.
    return handle.Reset() ? 1 : 0;
}

bool WindowsFileObj::IsOpen() const
{
    return handle.IsValid();
}

std::int64_t WindowsFileObj::GetSize() const
{
    struct stat info {};
    // -1 when fstat fails, for instance while the object is closed.
    return fstat(handle.Get(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

bool WindowsFileObj::SetSize(std::uint64_t size)
{
    // The seek leaves the position at the new size, so SetSize(100) followed by Write writes from
    // byte 100.
    return size <= MaxOffset && lseek(handle.Get(), static_cast<off_t>(size), SEEK_SET) >= 0
           && ftruncate(handle.Get(), static_cast<off_t>(size)) == 0;
}

std::uint64_t WindowsFileObj::Tell() const
{
    const off_t position = lseek(handle.Get(), 0, SEEK_CUR);
    // 0 on failure, which cannot be told apart from the start of the file.
    return position < 0 ? 0 : static_cast<std::uint64_t>(position);
}

bool WindowsFileObj::Seek(std::int64_t distance, SeekMethod method)
{
    int whence = SEEK_SET;
    switch (method) {
    case SeekMethod::FromBegin:
        whence = SEEK_SET;
        break;
    case SeekMethod::FromCurrent:
        whence = SEEK_CUR;
        break;
    case SeekMethod::FromEnd:
        whence = SEEK_END;
        break;
    default:
        return false;
    }
    return lseek(handle.Get(), static_cast<off_t>(distance), whence) >= 0;
}

bool WindowsFileObj::ReadAt(void* buffer, std::uint32_t& count, std::uint64_t offset)
{
    if (offset > MaxOffset || lseek(handle.Get(), static_cast<off_t>(offset), SEEK_SET) < 0) {
        count = 0;
        return false;
    }
    return Read(buffer, count);
}

bool WindowsFileObj::Read(void* buffer, std::uint32_t& count)
{
    // A read may return fewer bytes than asked before the end of the file; go on until the
    // count is met or the end is reached.
    auto* bytes = static_cast<char*>(buffer);
    std::uint32_t done = 0;
    bool ok = handle.IsValid();
    while (ok && done < count) {
        const ssize_t got = read(handle.Get(), bytes + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 is the end of the file and still succeeds with the bytes read so far;
        // asking for 10 bytes 4 bytes before the end gives a count of 4 and true.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        done += static_cast<std::uint32_t>(got);
    }
    count = done;
    return ok;
}

bool WindowsFileObj::WriteAt(const void* buffer, std::uint32_t count, std::uint64_t offset)
{
    return offset <= MaxOffset && lseek(handle.Get(), static_cast<off_t>(offset), SEEK_SET) >= 0
           && Write(buffer, count);
}

bool WindowsFileObj::Write(const void* buffer, std::uint32_t count)
{
    if (!handle.IsValid()) {
        return false;
    }
    const auto* bytes = static_cast<const char*>(buffer);
    std::uint32_t done = 0;
    while (done < count) {
        const ssize_t put = write(handle.Get(), bytes + done, count - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes no bytes fails instead of looping forever.
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::uint32_t>(put);
    }
    return true;
}

} // namespace Corvane
