#pragma once
// What one picture may cost the thumbnail maker, whatever its bytes: the files come from the
// device and from its backup, and a few hundred hostile bytes can otherwise claim gigabytes of
// memory or minutes of decoding. A picture beyond any bound is treated as one no decoder
// recognises. With these bounds a picture costs at most about 2 s and 500 MiB.
#include <QSize>
#include <QtGlobal>

namespace ZOVed {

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
// The decoded picture, as the decoder allocates it (Qt's own default, made explicit).
inline constexpr int kMostDecodedMiB = 256;

bool FileSizeAllowed(qint64 bytes);
// A size the decoder reports from the header; an unknown (invalid) size is left to the
// decoder's allocation limit.
bool DeclaredSizeAllowed(const QSize& size);
bool JpegAllowed(const JpegLayout& layout, qint64 fileBytes);

} // namespace PictureBounds

} // namespace ZOVed
