#pragma once
// What one picture may cost the thumbnail maker, whatever its bytes: the files come from the
// device and from its backup, and a few hundred hostile bytes can otherwise claim gigabytes of
// memory or minutes of decoding. Only JPEG, PNG and BMP are decoded, each checked against the
// bounds of its own decoding first (a PNG by its decoder, which holds them itself); a picture
// beyond any bound is treated as one that fails to decode (it is still listed, by its name).
// With these bounds a picture costs at most about 2 s and 500 MiB.
#include <QSize>
#include <QtGlobal>

namespace ZOVed {

struct BmpLayout;
struct JpegLayout;

namespace PictureBounds {

// Far above any camera picture; the whole file is walked once before decoding.
inline constexpr qint64 kMostFileBytes = qint64{64} << 20;
// The largest phone cameras make 200 megapixels.
inline constexpr qint64 kMostPixels = qint64{1} << 28;
// A complete JPEG holds at least one bit per 8x8 block and component, so at most 512 pixels
// per byte; twice that leaves room for a file cut short, not for a picture of nothing.
inline constexpr qint64 kMostJpegPixelsPerByte = 1024;
// Coefficients of a progressive picture of 64 megapixels (colour at half resolution).
inline constexpr qint64 kMostJpegCoefficientBytes = qint64{192} << 20;
// Real progressive pictures have about ten scans.
inline constexpr int kMostJpegScans = 256;
// Blocks decoded over all scans: ten times what a progressive camera picture of 12 megapixels
// takes, twice what one at the coefficient bound takes, and under a second of decoding even for
// scans that visit every coefficient of every block.
inline constexpr qint64 kMostJpegScanBlocks = qint64{1} << 24;
// Comments and application segments: the decoder keeps those it reads in a list that it walks
// from the start for every new one. A camera writes fewer than ten.
inline constexpr int kMostJpegMetadataSegments = 1024;
// Their data: the decoder keeps each comment it reads (and the EXIF and colour profile segments)
// as text at about five times its bytes. A camera writes well under a MiB.
inline constexpr qint64 kMostJpegMetadataBytes = qint64{16} << 20;
// Pictures decoded at full size whatever the thumbnail (all but JPEG): an 8K screen's worth.
inline constexpr qint64 kFullDecodeWidth = 8192;
inline constexpr qint64 kFullDecodeHeight = 4096;
inline constexpr qint64 kMostFullDecodePixels = kFullDecodeWidth * kFullDecodeHeight;
// No side of such a picture (PNG or BMP) may be longer, lying or standing. A decoder pays for
// each row as well as each pixel, and holds rows as wide as the picture: within the pixel bound
// alone, a picture one pixel across and 2^25 long takes twice the 8K screen's time, or 18 times
// its memory. Measured, the whole pixel bound costs what the screen does up to a side of 2^17
// and two fifths more at 2^20; at this side a row of 16-bit colour with alpha stays under 512 KiB
// and there are at most 65,536 rows, and a long screenshot of a phone's page (1290 x 20,000)
// still has room.
inline constexpr qint64 kMostSide = 65536;
// A PNG's pixels as its header gives them (filter bytes not counted), however they are laid out
// or interlaced: that 8K screen in 8-bit colour with alpha, so 16-bit colour with alpha fits up
// to 2^24 pixels.
inline constexpr qint64 kMostPngPixelBytes = kMostFullDecodePixels * 4;
// What the PNG decoder keeps beside the pixels (text, colour profile, EXIF, chunks it does not
// know), inflated: in one chunk and in all of them together.
inline constexpr qint64 kMostPngKeptChunkBytes = qint64{16} << 20;
// The decoded picture, as the decoder allocates it; larger ones are refused by the decoder.
// Pixels the thumbnail arithmetic cannot walk directly are converted a band of rows at a time,
// so the picture is never held twice.
inline constexpr int kMostDecodedMiB = 256;

bool FileSizeAllowed(qint64 bytes);
bool JpegAllowed(const JpegLayout& layout, qint64 fileBytes);
// A PNG by what its header gives: its size and the bits of one pixel. Its sides are held to
// kMostSide by its decoder, which refuses a longer one as it reads the header.
bool PngAllowed(qint64 width, qint64 height, int bitsPerPixel);
// Also refuses a BMP of more pixels than a picture decoded at full size may have, and an
// uncompressed one whose file ends before its last row.
bool BmpAllowed(const BmpLayout& layout, qint64 fileBytes);
// A picture decoded at full size, by the size its header gives (none when it gives none): the
// pixel bound and the side bound.
bool FullDecodeAllowed(const QSize& size);

} // namespace PictureBounds

} // namespace ZOVed
