/*
 * Checks each format's claimed sizes against the bounds in PictureBounds.h. It works in 64 bits,
 * so products of claimed sides cannot overflow.
 */
#include "ZOVed/Thumbs/PictureBounds.h"

#include "ZOVed/Thumbs/BmpLayout.h"
#include "ZOVed/Thumbs/JpegLayout.h"

namespace ZOVed::PictureBounds {

bool FileSizeAllowed(qint64 bytes)
{
    return bytes >= 0 && bytes <= kMostFileBytes;
}

bool JpegAllowed(const JpegLayout& layout, qint64 fileBytes)
{
    const qint64 pixels = qint64{layout.Width} * layout.Height;
    // The buffered-coefficient bound applies only when WholeImageBuffered is set. For example,
    // 4000 x 3000 = 12,000,000 pixels needs a file of at least 11,719 bytes, since 11,718 x 1024
    // falls short.
    return pixels <= kMostPixels && pixels <= fileBytes * kMostJpegPixelsPerByte &&
           (!layout.WholeImageBuffered || layout.CoefficientBytes <= kMostJpegCoefficientBytes) &&
           layout.Scans <= kMostJpegScans && layout.ScanBlocks <= kMostJpegScanBlocks &&
           layout.MetadataSegments <= kMostJpegMetadataSegments && layout.MetadataBytes <= kMostJpegMetadataBytes;
}

bool PngAllowed(qint64 width, qint64 height, int bitsPerPixel)
{
    return width > 0 && height > 0 && bitsPerPixel > 0 && width * height <= kMostFullDecodePixels &&
           height * ((width * bitsPerPixel + 7) / 8) <= kMostPngPixelBytes;
}

bool BmpAllowed(const BmpLayout& layout, qint64 fileBytes)
{
    if (!FullDecodeAllowed(QSize(layout.Width, layout.Height))) {
        return false;
    }
    // A width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes. Run-length pictures skip the
    // file-size test.
    const qint64 rowBytes = (qint64{layout.Width} * layout.BitsPerPixel + 31) / 32 * 4;  // padded to 4 bytes
    return layout.RunLength || layout.PixelDataStart + rowBytes * qAbs(qint64{layout.Height}) <= fileBytes;
}

bool FullDecodeAllowed(const QSize& size)
{
    // A BMP whose rows run from the top gives its height negative.
    const qint64 width = size.width();
    const qint64 height = qAbs(qint64{size.height()});
    return width > 0 && height > 0 && width <= kMostSide && height <= kMostSide &&
           width * height <= kMostFullDecodePixels;
}

} // namespace ZOVed::PictureBounds
