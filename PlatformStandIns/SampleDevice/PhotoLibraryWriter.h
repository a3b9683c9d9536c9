#pragma once
// Photos.sqlite in the shape of a device's photo library: one ZGENERICASSET row and one
// ZADDITIONALASSETATTRIBUTES row per asset, with the columns a real library has beside those
// the scanner reads.
#include "PlatformStandIns/SampleDevice/SampleAssets.h"

#include <filesystem>
#include <span>

namespace StandIn {

// The assets' files must already lie below mediaRoot: their sizes go into the library.
// Throws on any SQLite or file-system failure.
void WritePhotoLibrary(const std::filesystem::path& path, std::span<const SampleAsset> assets,
                       const std::filesystem::path& mediaRoot);

} // namespace StandIn
