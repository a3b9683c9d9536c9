#pragma once
// What the sample device holds besides the library's assets, for the scan's sweeps to find:
// pictures and a video in its camera folders that the library does not list, artwork, purchases,
// media that only a backup holds, and a thumbnail cache whose frames are small copies of pictures.
#include "PlatformStandIns/SampleDevice/SampleAssets.h"

#include <cstdint>
#include <span>

namespace StandIn {

struct SampleExtraMedia {
    const char* path;  // below the device folder: "Media/..." on the device, "Domains/..." backup only
    AssetFormat format;
    int width;
    int height;
};

// A file that no sweep takes as media.
struct SamplePlainFile {
    const char* path;  // below the device folder
    const char* text;
};

std::span<const SampleExtraMedia> SampleExtraMediaFiles();
std::span<const SamplePlainFile> SamplePlainFiles();

// The thumbnail cache: 3319.ithmb, frames of 160 x 157 pixels of 16 bits.
inline constexpr const char* kThumbnailCachePath = "Media/PhotoData/Thumbnails/3319.ithmb";
inline constexpr int kThumbnailCacheFrameWidth = 160;
inline constexpr int kThumbnailCacheFrameHeight = 157;

// The cache's entries in order: each a picture below the device folder, or null for an
// all-zero frame.
std::span<const char* const> SampleThumbnailCacheFrames();

// The 16 identifier bytes the cache keeps after its frame number `index` (from 0).
std::uint8_t SampleFrameIdByte(std::size_t index, std::size_t byte);

} // namespace StandIn
