#include "ZOVed/Thumbs/ThumbImage.h"

#include "ZOVed/Thumbs/BoxShrink.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ZOVed {

namespace {

// Rows of a source converted at a time.
constexpr int kBandRows = 64;

// A product of two sizes as the 32-bit integer it is formed in, before a quotient in double
// precision.
double Product32(int a, int b)
{
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::int64_t>(a) * b));
}

int TruncQuotient(int a, int b, int divisor)
{
    return static_cast<int>(std::trunc(Product32(a, b) / divisor));
}

// Bytes per pixel of a source the arithmetic can walk directly: three (blue, green, red) or, on
// a little-endian machine, the four of a 32-bit RGB pixel, whose first three bytes are blue,
// green, red as well.
int SourcePixelBytes(const QImage& image)
{
    if (image.format() == QImage::Format_BGR888) {
        return 3;
    }
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && image.format() == QImage::Format_RGB32) {
        return 4;
    }
    return 0;
}

} // namespace

QImage NewBitmap24(int width, int height)
{
    return QImage(width, height, QImage::Format_BGR888);
}

QSize CalcThumbSize(int W, int H, int MaxW, int MaxH)
{
    if (W < MaxW && H < MaxH) {
        return {W, H};
    }
    if (W == 0 || H == 0) {
        return {0, 0};
    }
    int cx = 0;
    int cy = 0;
    if (W > H) {
        cx = std::min(W, MaxW);
        cy = TruncQuotient(cx, H, W);
        if (cy > MaxH) {
            cy = MaxH;
            cx = TruncQuotient(MaxH, W, H);
        }
    } else {
        cy = std::min(H, MaxH);
        cx = TruncQuotient(cy, W, H);
        if (cx > MaxW) {
            cx = MaxW;
            cy = TruncQuotient(MaxW, H, W);
        }
    }
    return {cx, cy};
}

QSize FittedThumbSize(const QSize& picture, int maxW, int maxH)
{
    const QSize fitted = CalcThumbSize(picture.width(), picture.height(), maxW, maxH);
    return {std::max(fitted.width(), 1), std::max(fitted.height(), 1)};
}

void MakeThumbNail(const QImage& Src, QImage& Dest)
{
    BoxShrink shrink(Src.size(), Dest.size());
    if (const int pixelBytes = SourcePixelBytes(Src); pixelBytes != 0) {
        for (int y = 0; y < Src.height(); ++y) {
            shrink.AddRow(y, Src.constScanLine(y), PixelOrder::Bgr, pixelBytes);
        }
    } else {
        // A source the arithmetic cannot walk directly is converted a band of rows at a time, so
        // a large picture is never held twice.
        for (int y = 0; y < Src.height(); y += kBandRows) {
            const QImage band = Src.copy(0, y, Src.width(), std::min(kBandRows, Src.height() - y))
                                    .convertToFormat(QImage::Format_BGR888);
            for (int i = 0; i < band.height(); ++i) {
                shrink.AddRow(y + i, band.constScanLine(i), PixelOrder::Bgr, 3);
            }
        }
    }
    Dest = shrink.Bitmap();
}

void BiResample(const QImage& Src, QImage& Dest)
{
    const QImage source = Src.format() == QImage::Format_BGR888 ? Src : Src.convertToFormat(QImage::Format_BGR888);
    const std::int32_t step = ((source.width() - 1) << 15) / Dest.width();
    const int lastRow = source.height() - 1;
    for (int r = 0; r < Dest.height(); ++r) {
        const std::int32_t ya = r * step;
        const int yi = std::min(ya >> 15, lastRow);
        const uchar* upper = source.constScanLine(yi);
        const uchar* lower = source.constScanLine(yi < lastRow ? yi + 1 : yi);
        const auto fy = static_cast<std::uint32_t>(ya & 0x7FFF);
        const std::uint32_t wU = 0x8000 - fy;
        const std::uint32_t wL = fy;
        uchar* out = Dest.scanLine(r);
        for (int c = 0; c < Dest.width(); ++c, out += 3) {
            const std::int32_t xa = c * step;
            const int x = (xa >> 15) * 3;
            const auto fx = static_cast<std::uint32_t>(xa & 0x7FFF);
            const std::uint32_t wU1 = (fx * wU) >> 15;
            const std::uint32_t wU0 = wU - wU1;
            const std::uint32_t wL1 = (fx * wL) >> 15;
            const std::uint32_t wL0 = wL - wL1;
            for (int channel = 0; channel < 3; ++channel) {
                const int at = x + channel;
                out[channel] = static_cast<uchar>((upper[at] * wU0 + upper[at + 3] * wU1 + lower[at] * wL0 +
                                                   lower[at + 3] * wL1) >> 15);
            }
        }
    }
}

} // namespace ZOVed
