#pragma once
// Makes the sample device's pictures, videos and library thumbnails with ffmpeg, from its test
// patterns, byte for byte the same on every run.
#include "PlatformStandIns/SampleDevice/SampleAssets.h"

#include <filesystem>
#include <string>
#include <vector>

namespace StandIn {

class MediaGenerator {
public:
    // The asset's picture or video in its size and format. Throws std::runtime_error.
    static void MakeAssetFile(const SampleAsset& asset, const std::filesystem::path& target);

    // A small JPEG of the first frame, as the library keeps beside each asset. Throws
    // std::runtime_error.
    static void MakeThumbnail(const std::filesystem::path& source, const std::filesystem::path& target);

    // The picture's first frame scaled to width x height, as raw 16-bit pixels (5 bits each of
    // red, green and blue, little-endian, rows from the top). Throws std::runtime_error.
    static void MakeRawFrame(const std::filesystem::path& source, int width, int height,
                             const std::filesystem::path& target);

private:
    static void RunFfmpeg(std::vector<std::string> arguments, const std::filesystem::path& target);
};

} // namespace StandIn
