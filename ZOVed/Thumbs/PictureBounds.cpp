#include "ZOVed/Thumbs/PictureBounds.h"

#include "ZOVed/Thumbs/JpegLayout.h"

namespace ZOVed::PictureBounds {

bool FileSizeAllowed(qint64 bytes)
{
    return bytes >= 0 && bytes <= kMostFileBytes;
}

bool DeclaredSizeAllowed(const QSize& size)
{
    return !size.isValid() || qint64{size.width()} * size.height() <= kMostPixels;
}

bool JpegAllowed(const JpegLayout& layout, qint64 fileBytes)
{
    const qint64 pixels = qint64{layout.Width} * layout.Height;
    return pixels <= kMostPixels && pixels <= fileBytes * kMostJpegPixelsPerByte &&
           (!layout.WholeImageBuffered || layout.CoefficientBytes <= kMostJpegCoefficientBytes) &&
           layout.Scans <= kMostJpegScans && layout.ScanBlocks <= kMostJpegScanBlocks;
}

} // namespace ZOVed::PictureBounds
