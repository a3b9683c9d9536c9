#pragma once

#include "Corvane/Common/UniqueFd.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace StandIn {

class AfcConnection;

// A device file opened for reading.
class AfcFile {
public:
    // The local regular file opened for reading, or null when it cannot be.
    static std::unique_ptr<AfcFile> Open(const AfcConnection& connection, const std::filesystem::path& local);
    AfcFile(const AfcFile&) = delete;
    AfcFile& operator=(const AfcFile&) = delete;

    const AfcConnection& Owner() const { return owner; }
    // Reads up to count bytes at the current offset; count becomes the number read, 0 at the end.
    // False on a read error.
    bool Read(void* buffer, uint64_t& count);

private:
    AfcFile(const AfcConnection& connection, Corvane::UniqueFd openDescriptor);

    const AfcConnection& owner;
    Corvane::UniqueFd descriptor;
};

}  // namespace StandIn
