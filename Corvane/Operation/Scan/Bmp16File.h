#pragma once
// Windows bitmaps of 16-bit pixels, written from the raw frames of the device's thumbnail cache.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane {

// The 14-byte file header and the 40-byte information header before the pixels.
inline constexpr std::uint32_t kBmpHeadersSize = 54;

// Writes `count` pixel bytes as a bitmap of width x |height| pixels of 16 bits, uncompressed;
// a negative height says the rows run from the top. The bytes are taken as the rows directly, so
// each row's length (width x 2) must be a multiple of 4. A file of that path is replaced. False
// when the file cannot be written whole; nothing is left at the path then.
bool WriteBmp16(const std::u16string& path, const void* pixels, std::uint32_t count, std::int32_t width,
                std::int32_t height);

// True when every one of the `count` bytes is 0 (also for a count of 0).
bool IsAllZero(const void* bytes, std::size_t count);

} // namespace Corvane
