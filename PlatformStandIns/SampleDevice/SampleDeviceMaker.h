#pragma once
// Makes the sample simulated device: device.plist, the camera roll with its pictures and
// videos (SampleAssets), the photo library that lists them and the library's thumbnails.
#include "PlatformStandIns/SampleDevice/SampleAssets.h"

#include <filesystem>

namespace StandIn {

namespace SampleDevice {
inline constexpr const char* kUdid = "8f3a52c1d07e4b96a1c3e5f70b2d4f6a8c0e1b3d";
inline constexpr const char* kDeviceName = "Sample zUdodu";
inline constexpr const char* kSerialNumber = "F2LSAMPLE001";
inline constexpr const char* kProductType = "zUdodu10,3";
inline constexpr const char* kProductVersion = "14.4";
} // namespace SampleDevice

class SampleDeviceMaker {
public:
    // Writes the device into deviceDir, which must be missing or empty. Throws
    // std::runtime_error (or std::filesystem::filesystem_error) on any failure.
    static void Make(const std::filesystem::path& deviceDir);

    // Where the library keeps an asset's thumbnail below the media root: the thumbnail folder,
    // then the asset's own path as a folder holding "5005.JPG".
    static std::filesystem::path ThumbnailPath(const std::filesystem::path& mediaRoot, const SampleAsset& asset);

    // A file time from a library date (seconds since 2001-01-01). Assets' files carry the moment
    // they were taken; device.plist and the library the last change to the library.
    static std::filesystem::file_time_type FileTime(double libraryDate);
};

} // namespace StandIn
