/*
 * The constructor fixes, for each side, where every box of source pixels starts. AddRow finds a
 * source row's box row by binary search, and AddColumns adds each given pixel's three bytes into
 * its box's sums. Bitmap then scales each sum by the reciprocal of its box's pixel count. The sums
 * lie box row by box row, three to a box, and AddRow and Bitmap both index them that way.
 */
#include "ZOVed/Thumbs/BoxShrink.h"

#include "ZOVed/Thumbs/ThumbImage.h"

#include <algorithm>
#include <cmath>

namespace ZOVed {

namespace {

// Where each box starts along one side, from how many source pixels each destination pixel
// covers: the reciprocal of the shrink factor held in single precision. The boxes never reach
// past the source, and may end a little before its end.
std::vector<int> BoxStarts(int destLength, int sourceLength)
{
    // Example: 10 source pixels into 4 gives a reciprocal of 2.5, boxes from trunc(i x 2.5) to
    // trunc((i + 1) x 2.5), and starts {0, 2, 5, 7, 10}, which are boxes of 2, 3, 2 and 3 pixels.
    const auto reciprocal = static_cast<float>(1.0 / (static_cast<double>(destLength) / sourceLength));
    std::vector<int> starts(static_cast<std::size_t>(destLength) + 1);
    int covered = 0;
    for (int i = 0; i < destLength; ++i) {
        const auto from = static_cast<int>(std::trunc(static_cast<double>(i) * static_cast<double>(reciprocal)));
        const auto to = static_cast<int>(std::trunc(static_cast<double>(i + 1) * static_cast<double>(reciprocal)));
        // Clamped so the total never passes the source's length if the float reciprocal rounds up.
        covered += std::min(to - from, sourceLength - covered);
        starts[static_cast<std::size_t>(i) + 1] = covered;
    }
    return starts;
}

// One box a source pixel, for a source copied unscaled.
std::vector<int> UnitStarts(int length)
{
    std::vector<int> starts(static_cast<std::size_t>(length) + 1);
    for (int i = 0; i <= length; ++i) {
        starts[static_cast<std::size_t>(i)] = i;
    }
    return starts;
}

int Extent(const std::vector<int>& starts, std::size_t box)
{
    return starts[box + 1] - starts[box];
}

} // namespace

BoxShrink::BoxShrink(const QSize& source, const QSize& dest)
    : copy_(source.width() <= dest.width() && source.height() <= dest.height()),
      size_(copy_ ? source : dest),
      colStarts_(copy_ ? UnitStarts(source.width()) : BoxStarts(dest.width(), source.width())),
      rowStarts_(copy_ ? UnitStarts(source.height()) : BoxStarts(dest.height(), source.height())),
      sums_(static_cast<std::size_t>(size_.width()) * static_cast<std::size_t>(size_.height()) * 3)
{
}

template <PixelOrder Order>
void BoxShrink::AddColumns(std::uint32_t* sums, const uchar* row, int pixelBytes, int firstColumn, int columnStep)
{
    constexpr int blue = Order == PixelOrder::Bgr ? 0 : 2;
    constexpr int red = 2 - blue;
    const int end = colStarts_.back();
    std::size_t box = 0;
    for (int x = firstColumn; x < end; x += columnStep) {
        // Columns only rise, so the box only moves forward, passing over boxes that cover no
        // column; this needs a positive columnStep.
        while (x >= colStarts_[box + 1]) {
            ++box;
        }
        const uchar* pixel = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(pixelBytes);
        std::uint32_t* sum = sums + box * 3;
        sum[0] += pixel[blue];
        sum[1] += pixel[1];
        sum[2] += pixel[red];
    }
}

void BoxShrink::AddRow(int y, const uchar* row, PixelOrder order, int pixelBytes, int firstColumn, int columnStep)
{
    if (y < 0 || y >= rowStarts_.back()) {
        return;
    }
    // The last box starting at or before y, which skips boxes of no rows: with starts {0, 0, 1, 1,
    // 2}, row 1 falls in box 3.
    const auto box = static_cast<std::size_t>(std::upper_bound(rowStarts_.begin(), rowStarts_.end(), y) -
                                              rowStarts_.begin() - 1);
    std::uint32_t* sums = sums_.data() + box * static_cast<std::size_t>(size_.width()) * 3;
    if (order == PixelOrder::Bgr) {
        AddColumns<PixelOrder::Bgr>(sums, row, pixelBytes, firstColumn, columnStep);
    } else {
        AddColumns<PixelOrder::Rgb>(sums, row, pixelBytes, firstColumn, columnStep);
    }
}

QImage BoxShrink::Bitmap() const
{
    QImage bitmap = NewBitmap24(size_.width(), size_.height());
    const std::uint32_t* sum = sums_.data();
    for (int r = 0; r < size_.height(); ++r) {
        uchar* out = bitmap.scanLine(r);
        const int rowStep = Extent(rowStarts_, static_cast<std::size_t>(r));
        for (int c = 0; c < size_.width(); ++c) {
            const auto n = static_cast<std::uint32_t>(Extent(colStarts_, static_cast<std::size_t>(c)) * rowStep);
            // A box of no pixels, such as the empty row boxes of starts {0, 0, 1, 1, 2}, gets m =
            // 0 and comes out black. The product *sum x m stays under 2^32 since *sum is at most
            // 255 x n.
            const std::uint32_t m = copy_ || n == 0 ? 0 : 0xFFFFFFU / n;
            for (int channel = 0; channel < 3; ++channel, ++sum, ++out) {
                *out = static_cast<uchar>(copy_ ? *sum : (*sum * m) >> 24);
            }
        }
    }
    return bitmap;
}

} // namespace ZOVed
