#pragma once
// Hostile PNGs for the thumbnail maker's tests, its fuzz fixtures and its benchmark, written
// chunk by chunk with zlib: pictures whose header claims many pixels in a few bytes of
// compressed zeros, tiny pictures whose compressed data or text goes on long after their pixels,
// a chunk that claims far more bytes than the file holds, and pictures as costly to decode as the
// bounds admit.
#include "TestPng.h"

#include <QByteArray>
#include <QSize>

#include <vector>

namespace ZOVed::TestPictures {

// A PNG laid out as the header gives, every pixel zero, compressed as tightly as zlib can.
QByteArray ZeroPng(const PngHeader& header);
// A PNG laid out as the header gives whose rows are noise of 3 bits a byte, every row filtered
// with the costliest filter (Paeth) and compressed with Huffman codes only: the most work a
// decoder does for each pixel.
QByteArray NoisePng(const PngHeader& header);
// A 1 x 1 grey PNG whose one compressed stream holds its pixel and then zeros, until the
// compressed data is about `compressedBytes` long.
QByteArray TrailingZerosPng(qint64 compressedBytes);
// A PNG of zeros laid out as the header gives (1 x 1 grey by default) with `chunks` compressed
// text chunks before its pixels, each of `textBytes` zeros.
QByteArray CompressedTextPng(int chunks, qint64 textBytes, const PngHeader& header = {QSize(1, 1), 8, Grey});

enum class SmallChunk {
    Private,  // a private ancillary chunk of no data: 12 bytes
    Text,     // a text chunk of a one-letter keyword and a one-letter text: 15 bytes
    CompressedText,  // the same text compressed: 24 bytes
};
enum class ChunksAt { BeforePixels, AfterPixels };
// A 16 x 16 grey PNG with `count` copies of one small chunk before or after its pixel data.
QByteArray ManyChunksPng(qint64 count, SmallChunk chunk, ChunksAt at);
// A 64 x 64 RGBA PNG of noise with one chunk of text (tEXt, zTXt, iTXt) or of a suggested palette
// (sPLT) before or after its pixel data, whose length field claims `claimedBytes`; with 0 it claims just
// the data it holds. A chunk that claims more takes all that follows it in the file for its data.
QByteArray OneChunkClaimingPng(const char* type, ChunksAt at, quint32 claimedBytes);
struct NamedPng {
    QByteArray name;
    QByteArray bytes;
};
// Such a PNG for each of those chunk types, before and after the pixel data, named for its chunk
// and where it lies ("tEXt before the pixels").
std::vector<NamedPng> OneChunkClaimingPngs(quint32 claimedBytes);
// A 64 x 64 RGBA PNG with an EXIF chunk of `bytes` (a valid start, then zeros) before or after
// its pixel data.
QByteArray ExifPng(qint64 bytes, ChunksAt at);
// A 64 x 64 RGBA PNG animated in `frames` frames, all but the first after its pixel data.
QByteArray AnimatedPng(int frames);
// The PNG with its pixel data cut into chunks of `chunkBytes`, as some encoders write it.
QByteArray SplitPixelData(const QByteArray& png, int chunkBytes);

} // namespace ZOVed::TestPictures
