#pragma once
// Hostile PNGs for the thumbnail maker's tests, its fuzz fixtures and its benchmark, written
// chunk by chunk with zlib: pictures whose header claims many pixels in a few bytes of
// compressed zeros, and tiny pictures whose compressed data or text goes on long after their
// pixels.
#include <QByteArray>
#include <QSize>

namespace ZOVed::TestPictures {

enum class PngPixels {
    Rgba8,  // 4 bytes a pixel
    Grey1,  // 8 pixels a byte
};

// A PNG of the given size, every pixel zero, compressed as tightly as zlib can.
QByteArray ZeroPng(const QSize& size, PngPixels pixels);
// A 1 x 1 grey PNG whose one compressed stream holds its pixel and then zeros, until the
// compressed data is about `compressedBytes` long.
QByteArray TrailingZerosPng(qint64 compressedBytes);
// A 1 x 1 grey PNG with `chunks` compressed text chunks, each of `textBytes` zeros.
QByteArray CompressedTextPng(int chunks, qint64 textBytes);

} // namespace ZOVed::TestPictures
