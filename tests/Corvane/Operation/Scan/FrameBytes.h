#pragma once
// Frames of 16-bit pixels (5 bits each of red, green and blue, as bitmaps store them) that tests
// write into cache files and bitmaps, and read back through QImage or field by field.
#include <QImage>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline constexpr std::uint16_t kRed555 = 0x7C00;
inline constexpr std::uint16_t kBlue555 = 0x001F;
inline constexpr std::uint16_t kGreen555 = 0x03E0;

// A frame whose top row is `top` and whose other rows are `rest`, as little-endian bytes.
inline std::vector<std::uint8_t> MakeFrame(int width, int height, std::uint16_t top, std::uint16_t rest)
{
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint16_t pixel = y == 0 ? top : rest;
            bytes.push_back(static_cast<std::uint8_t>(pixel & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));
        }
    }
    return bytes;
}

// The colour QImage gives for a 5-5-5 pixel, without the low bits it fills in.
inline QRgb Rgb555Of(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return qRgb(qRed(pixel) & 0xF8, qGreen(pixel) & 0xF8, qBlue(pixel) & 0xF8);
}

// A little-endian header field of a bitmap's bytes.
inline std::uint32_t U32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

inline std::uint16_t U16At(const std::string& bytes, std::size_t at)
{
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}
