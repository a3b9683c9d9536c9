/*
 * Opens a local regular file read-only and reads it in pieces for an AFC connection, which each
 * file keeps as its owner. Open checks the path and its type before the private constructor takes
 * the descriptor; Read then moves the descriptor's own offset forward.
 */
#include "PlatformStandIns/MobileDevice/AfcFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

namespace StandIn {

AfcFile::AfcFile(const AfcConnection& connection, Corvane::UniqueFd openDescriptor)
    : owner(connection), descriptor(std::move(openDescriptor))
{
}

std::unique_ptr<AfcFile> AfcFile::Open(const AfcConnection& connection, const std::filesystem::path& local)
{
    // A FIFO must not block the open.
    Corvane::UniqueFd opened(::open(local.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    // A directory, FIFO or device node fails S_ISREG and yields null.
    if (!opened.IsValid() || ::fstat(opened.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    return std::unique_ptr<AfcFile>(new AfcFile(connection, std::move(opened)));
}

bool AfcFile::Read(void* buffer, uint64_t& count)
{
    // A request above SSIZE_MAX is cut to it, and count reports the smaller amount read.
    const auto wanted = static_cast<size_t>(std::min<uint64_t>(count, SSIZE_MAX));
    ssize_t got = 0;
    do {
        got = ::read(descriptor.Get(), buffer, wanted);
    } while (got < 0 && errno == EINTR);
    count = got < 0 ? 0 : static_cast<uint64_t>(got);
    return got >= 0;
}

}  // namespace StandIn
