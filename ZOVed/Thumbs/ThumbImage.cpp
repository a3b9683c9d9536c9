#include "ZOVed/Thumbs/ThumbImage.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ZOVed {

namespace {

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

// How many source pixels each destination pixel covers along one side, from the reciprocal of
// the shrink factor held in single precision. The steps never reach past the source.
std::vector<int> BoxSteps(int destLength, int sourceLength)
{
    const auto reciprocal = static_cast<float>(1.0 / (static_cast<double>(destLength) / sourceLength));
    std::vector<int> steps(static_cast<std::size_t>(destLength));
    int covered = 0;
    for (int i = 0; i < destLength; ++i) {
        const auto from = static_cast<int>(std::trunc(static_cast<double>(i) * static_cast<double>(reciprocal)));
        const auto to = static_cast<int>(std::trunc(static_cast<double>(i + 1) * static_cast<double>(reciprocal)));
        const int step = std::min(to - from, sourceLength - covered);
        steps[static_cast<std::size_t>(i)] = step;
        covered += step;
    }
    return steps;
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

void MakeThumbNail(const QImage& Src, QImage& Dest)
{
    if (Src.width() <= Dest.width() && Src.height() <= Dest.height()) {
        // Only the pixels are copied, into a new bitmap: a converted image would keep the
        // source's text and colour profile, which the JPEG writer stores beside the pixels.
        const QImage pixels = Src.convertToFormat(QImage::Format_BGR888);
        Dest = NewBitmap24(pixels.width(), pixels.height());
        for (int y = 0; y < pixels.height(); ++y) {
            std::memcpy(Dest.scanLine(y), pixels.constScanLine(y), static_cast<std::size_t>(pixels.width()) * 3);
        }
        return;
    }
    // A source the arithmetic cannot walk directly is converted one box of rows at a time, so a
    // large picture is never held twice.
    const bool direct = SourcePixelBytes(Src) != 0;
    const int pixelBytes = direct ? SourcePixelBytes(Src) : 3;
    const int destWidth = Dest.width();
    const std::vector<int> colSteps = BoxSteps(destWidth, Src.width());
    const std::vector<int> rowSteps = BoxSteps(Dest.height(), Src.height());

    // One destination row at a time: its source rows are added column box by column box into
    // the sums, then each sum is scaled by the box's reciprocal in 24-bit fixed point.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(destWidth) * 3);
    int sourceRow = 0;
    for (int r = 0; r < Dest.height(); ++r) {
        std::fill(sums.begin(), sums.end(), 0U);
        const int rowStep = rowSteps[static_cast<std::size_t>(r)];
        const QImage band =
            direct ? QImage() : Src.copy(0, sourceRow, Src.width(), rowStep).convertToFormat(QImage::Format_BGR888);
        const QImage& rows = direct ? Src : band;
        const int firstRow = direct ? sourceRow : 0;
        for (int y = 0; y < rowStep; ++y, ++sourceRow) {
            const uchar* pixel = rows.constScanLine(firstRow + y);
            std::uint32_t* sum = sums.data();
            for (int c = 0; c < destWidth; ++c, sum += 3) {
                for (int x = colSteps[static_cast<std::size_t>(c)]; x > 0; --x, pixel += pixelBytes) {
                    sum[0] += pixel[0];
                    sum[1] += pixel[1];
                    sum[2] += pixel[2];
                }
            }
        }
        uchar* out = Dest.scanLine(r);
        const std::uint32_t* sum = sums.data();
        for (int c = 0; c < destWidth; ++c, sum += 3, out += 3) {
            const auto n = static_cast<std::uint32_t>(colSteps[static_cast<std::size_t>(c)] * rowStep);
            const std::uint32_t m = n == 0 ? 0 : 0xFFFFFFU / n;
            out[0] = static_cast<uchar>((sum[0] * m) >> 24);
            out[1] = static_cast<uchar>((sum[1] * m) >> 24);
            out[2] = static_cast<uchar>((sum[2] * m) >> 24);
        }
    }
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
