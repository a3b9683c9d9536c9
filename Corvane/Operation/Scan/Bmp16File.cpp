/*
 * Writes a buffer of 16-bit pixels as an uncompressed Windows bitmap, and tests buffers for being
 * all zero. MakeHeaders fills the 54 header bytes in memory through HeaderWriter, which appends
 * each field in little-endian order. WriteBmp16 writes those headers and then the caller's bytes
 * unchanged into a newly created file. If either write or the close fails, it deletes the file.
 */
#include "Corvane/Operation/Scan/Bmp16File.h"

#include "Corvane/Common/WindowsFileObj.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Corvane {

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 16;

// Writes little-endian numbers into a fixed header, front to back.
class HeaderWriter {
public:
    explicit HeaderWriter(std::array<std::uint8_t, kBmpHeadersSize>& header) : header_(header) {}

    // Casts to 32 bits and emits the low sizeof(Number) bytes, lowest first; a negative int32_t
    // wraps, so a height of -157 becomes 0xFFFFFF63 and is written as 63 FF FF FF.
    template <typename Number>
    HeaderWriter& Put(Number value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (std::size_t i = 0; i < sizeof(Number); ++i) {
            header_[at_++] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
        return *this;
    }

private:
    std::array<std::uint8_t, kBmpHeadersSize>& header_;
    std::size_t at_ = 0;
};

std::array<std::uint8_t, kBmpHeadersSize> MakeHeaders(std::uint32_t pixelBytes, std::int32_t width,
                                                      std::int32_t height)
{
    std::array<std::uint8_t, kBmpHeadersSize> header{};
    // The fields add up to exactly 54 bytes (14 for the file header, 40 for the info header), so
    // at_ ends on the array's last byte.
    HeaderWriter(header)
        .Put<std::uint8_t>('B')
        .Put<std::uint8_t>('M')
        .Put<std::uint32_t>(kBmpHeadersSize + pixelBytes)  // whole file
        .Put<std::uint16_t>(0)
        .Put<std::uint16_t>(0)
        .Put<std::uint32_t>(kBmpHeadersSize)  // where the pixels begin
        .Put<std::uint32_t>(kInfoHeaderSize)
        .Put<std::int32_t>(width)
        .Put<std::int32_t>(height)
        .Put<std::uint16_t>(1)  // planes
        .Put<std::uint16_t>(kBitsPerPixel)
        .Put<std::uint32_t>(0)   // no compression
        .Put<std::uint32_t>(0)   // image size, may be 0 when uncompressed
        .Put<std::int32_t>(0)    // resolutions
        .Put<std::int32_t>(0)
        .Put<std::uint32_t>(0)   // colours used
        .Put<std::uint32_t>(0);  // important colours
    return header;
}

} // namespace

bool WriteBmp16(const std::u16string& path, const void* pixels, std::uint32_t count, std::int32_t width,
                std::int32_t height)
{
    // Keeps the whole-file size field (54 + count) from wrapping past 32 bits; a count of
    // 0xFFFFFFFF - 54 is still accepted.
    if (count > std::numeric_limits<std::uint32_t>::max() - kBmpHeadersSize) {
        return false;
    }
    const auto header = MakeHeaders(count, width, height);
    WindowsFileObj file(path);
    if (!file.Create()) {
        return false;
    }
    // The && means the pixels are not written after a failed header write; Close still runs either
    // way.
    const bool written = file.Write(header.data(), kBmpHeadersSize) && file.Write(pixels, count);
    const bool closed = file.Close() != 0;
    if (written && closed) {
        return true;
    }
    // A bitmap cut short would pass for a picture of the frame.
    file.Delete();
    return false;
}

// std::all_of over an empty range is true, so a count of 0 counts as all zero.
bool IsAllZero(const void* bytes, std::size_t count)
{
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    return std::all_of(begin, begin + count, [](std::uint8_t byte) { return byte == 0; });
}

} // namespace Corvane
