#pragma once
// Writing a whole block to a file descriptor, for callers that must report why a copy failed.
#include <cstddef>

namespace Corvane {

// Writes all `count` bytes, going on after partial writes and interruptions. False with errno set
// by the call that failed; a write that takes nothing without an error sets EIO.
bool WriteAll(int fd, const char* bytes, std::size_t count);

} // namespace Corvane
