#pragma once
// Writes the sample device's thumbnail cache the way the device lays one out: entries of one raw
// 16-bit frame, 16 identifier bytes and 12 bytes of bookkeeping, one after the other.
#include <filesystem>

namespace StandIn {

class ThumbnailCacheWriter {
public:
    // The cache of SampleThumbnailCacheFrames, made from the pictures already in deviceDir.
    // Throws std::runtime_error.
    static void Write(const std::filesystem::path& deviceDir);
};

} // namespace StandIn
