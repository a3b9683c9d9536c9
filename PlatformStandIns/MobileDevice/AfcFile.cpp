#include "PlatformStandIns/MobileDevice/AfcFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace StandIn {

AfcFile::AfcFile(const AfcConnection& connection, int openDescriptor) : owner(connection), descriptor(openDescriptor)
{
}

AfcFile::~AfcFile()
{
    ::close(descriptor);
}

std::unique_ptr<AfcFile> AfcFile::Open(const AfcConnection& connection, const std::filesystem::path& local)
{
    const int descriptor = ::open(local.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not block the open
    if (descriptor < 0)
        return nullptr;
    std::unique_ptr<AfcFile> file(new AfcFile(connection, descriptor));
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    return file;
}

bool AfcFile::Read(void* buffer, uint64_t& count)
{
    const auto wanted = static_cast<size_t>(std::min<uint64_t>(count, SSIZE_MAX));
    ssize_t got = 0;
    do {
        got = ::read(descriptor, buffer, wanted);
    } while (got < 0 && errno == EINTR);
    count = got < 0 ? 0 : static_cast<uint64_t>(got);
    return got >= 0;
}

}  // namespace StandIn
