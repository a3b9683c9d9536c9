#pragma once
// The box filter of the thumbnails, fed a row at a time: each source pixel is added into the
// box of thumbnail pixels it falls in, so a picture can be shrunk while it is decoded, rows in
// any order and in any subset of their columns (an interlaced picture gives every pixel once,
// pass by pass), without ever holding it whole. The sums stay in 32-bit integers and each box
// is scaled by its reciprocal in 24-bit fixed point, which leaves the mean slightly low: a box of
// pure white (255) gives 254.
#include <QImage>
#include <QSize>
#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace ZOVed {

// Where a pixel's three colour bytes lie.
enum class PixelOrder {
    Bgr,  // blue first: a 24-bit bitmap, or a 32-bit RGB pixel on a little-endian machine
    Rgb,  // red first, as PNG decoders give them
};

class BoxShrink {
public:
    // A source of `source` pixels shrunk into `dest`. A source no wider and no taller than `dest`
    // is copied unscaled instead, and the bitmap takes its size.
    BoxShrink(const QSize& source, const QSize& dest);

    // Adds the pixels of source row `y` at columns first, first + step, first + 2 x step, ...:
    // the pixel of column x lies at `row` + x x `pixelBytes`.
    void AddRow(int y, const uchar* row, PixelOrder order, int pixelBytes, int firstColumn = 0, int columnStep = 1);

    // The 24-bit blue-green-red bitmap of what was added; the pixels only, nothing else.
    QImage Bitmap() const;

private:
    template <PixelOrder Order>
    void AddColumns(std::uint32_t* sums, const uchar* row, int pixelBytes, int firstColumn, int columnStep);

    bool copy_;
    QSize size_;
    // Where each box starts along a side, and one more entry where the last one ends: source
    // pixels from there on fall in no box and are left out.
    std::vector<int> colStarts_;
    std::vector<int> rowStarts_;
    std::vector<std::uint32_t> sums_;  // three a thumbnail pixel: blue, green, red
};

} // namespace ZOVed
