/*
 * Loops ::write until every byte is taken, retrying on EINTR and moving past partial writes.
 */
#include "Corvane/Common/WriteAll.h"

#include <cerrno>

#include <unistd.h>

namespace Corvane {

bool WriteAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                // Sets errno so that callers reporting it see an error for a zero-byte write.
                errno = EIO;
            }
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace Corvane
