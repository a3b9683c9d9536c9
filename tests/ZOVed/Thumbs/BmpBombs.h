#pragma once
// BMPs for the thumbnail maker's tests and fuzz seeds, written header by header in each of the
// ways Qt's decoder reads pixels (uncompressed rows of 8, 16, 24 or 32 bits, or run-length codes
// of 8 or 4 bits), whole or cut short (a header claims far more pixels than the file holds), and
// with pixel data at another place than the colour table's end.
#include <QByteArray>
#include <QSize>

namespace ZOVed::TestPictures {

enum class BmpPixels {
    Indexed8,     // a colour table of 256 entries
    Indexed8Os2,  // the same after the old 12-byte header, whose colours take 3 bytes each
    Bitfields16,  // 5, 6 and 5 bits of red, green and blue, as the masks after the header say
    Rgb24,
    Rgb32,
    Rle8,         // runs of 8-bit indexes into a table of 200 colours
    Rle4,         // runs of 4-bit indexes into a table of 16 colours
};

// A BMP of the given size whose pixel data is all there: stripes of colour, run-length ones in
// runs of 100 pixels, each row closed by its end-of-line code and the last by the end of the
// bitmap.
QByteArray WholeBmp(const QSize& size, BmpPixels pixels);
// The same BMP's headers, which claim the whole picture, and the first `pixelBytes` bytes of its
// pixel data only.
QByteArray CutBmp(const QSize& size, BmpPixels pixels, qint64 pixelBytes);
// Where the colour table of a BMP with a Windows header begins.
inline constexpr quint32 kColourTableAt = 14 + 40;
// The BMP whose file header gives its pixel data at `offset`, wherever the data lies.
QByteArray WithPixelDataOffset(QByteArray bmp, quint32 offset);
// The BMP with `bytes` bytes more before its pixel data, which the file header's offset passes over.
QByteArray WithGapBeforePixelData(QByteArray bmp, int bytes);
// The BMP whose Windows header names the compression `compression`, whatever its pixel data.
QByteArray WithCompression(QByteArray bmp, quint32 compression);

} // namespace ZOVed::TestPictures
