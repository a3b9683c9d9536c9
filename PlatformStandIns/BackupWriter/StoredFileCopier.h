#pragma once
// Copies one device file into the backup under its identifier, hashing its content on the way.
#include "Corvane/Common/Sha1.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace StandIn {

class StoredFileCopier {
public:
    // Told the bytes copied so far after every block, so long copies can report progress.
    using ByteCounter = std::function<void(std::uint64_t bytes)>;

    explicit StoredFileCopier(ByteCounter counter) : counter_(std::move(counter)) {}

    // The source is opened without following a link and the target must not exist yet, so
    // neither side can be redirected outside the device or the backup folder. Throws
    // BackupWriteError: DeviceUnreadable when the source cannot be read, BackupUnwritable when
    // the target cannot be written.
    Corvane::Sha1Digest Copy(const std::filesystem::path& source, const std::filesystem::path& target) const;

private:
    ByteCounter counter_;
};

} // namespace StandIn
