#pragma once
// The thumbnail-cache files of the device that the engine knows how to cut into frames.
#include <array>
#include <cstdint>

namespace Corvane {

struct IthmbTableEntry {
    const char* name;    // the cache file's name, as it appears in the device's folder
    const char* fileId;  // its backup file identifier (camera-roll domain, Media/PhotoData/Thumbnails/<name>)
    std::int32_t width;  // frame size in pixels
    std::int32_t height;
};

// In the order in which a listed file is matched against them.
extern const std::array<IthmbTableEntry, 6> g_IthmbTable;

// The device folder that holds the cache files.
inline constexpr const char* kIthmbDeviceDir = "/PhotoData/Thumbnails/";

} // namespace Corvane
