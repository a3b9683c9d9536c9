/*
 * Builds BMP files byte by byte for the thumbnail tests. KindOf turns each BmpPixels into bit
 * depth, compression and colour-table size. PixelData then produces either padded uncompressed
 * rows or run-length codes. Headers writes the 14-byte file header, the info header, any bit masks
 * and the colour table, always declaring the full pixel data's size. CutBmp keeps only a prefix of
 * that data, and the With… functions patch single fields of a finished file at fixed byte offsets.
 */
#include "BmpBombs.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace ZOVed::TestPictures {

namespace {

constexpr int kRunPixels = 100;
// "BM" (2 bytes), file size (4) and reserved (4) come first, so the pixel-data offset lies at byte
// 10.
constexpr qsizetype kPixelDataOffsetAt = 10;
// 14 bytes of file header plus the info header's size, width, height, planes and bits (4+4+4+2+2)
// put compression at byte 30; that holds only for the 40-byte Windows header.
constexpr qsizetype kCompressionAt = 30;
constexpr quint32 kUncompressed = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitfields = 3;

struct Kind {
    int bits;
    quint32 compression;
    int colours;          // entries of the colour table
    quint32 coloursUsed;  // as the header gives them: 0 for all that the bits can tell apart
    bool os2;             // the old 12-byte header
};

Kind KindOf(BmpPixels pixels)
{
    switch (pixels) {
    case BmpPixels::Indexed8: return {8, kUncompressed, 256, 0, false};
    case BmpPixels::Indexed8Os2: return {8, kUncompressed, 256, 0, true};
    case BmpPixels::Bitfields16: return {16, kBitfields, 0, 0, false};
    case BmpPixels::Rgb24: return {24, kUncompressed, 0, 0, false};
    case BmpPixels::Rgb32: return {32, kUncompressed, 0, 0, false};
    case BmpPixels::Rle8: return {8, kRle8, 200, 200, false};
    case BmpPixels::Rle4: return {4, kRle4, 16, 0, false};
    }
    return {};
}

// The number's low `bytes` bytes, least significant first.
QByteArray LittleEndian(quint32 value, int bytes)
{
    QByteArray number;
    for (int i = 0; i < bytes; ++i) {
        number += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return number;
}

QByteArray UncompressedRows(const QSize& size, const Kind& kind)
{
    // Rows are padded to a multiple of 4 bytes, e.g. width 3 at 24 bits gives (72+31)/32*4 = 12
    // bytes, 9 of pixels and 3 zeros.
    const int stride = (size.width() * kind.bits + 31) / 32 * 4;
    QByteArray data;
    for (int y = 0; y < size.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < size.width(); ++x) {
            const quint32 red = (x + y) & 0xFF;
            const quint32 green = y & 0xFF;
            const quint32 blue = x & 0xFF;
            switch (kind.bits) {
            // The 8-bit index changes every 16 pixels across and down, giving blocks of colour
            // from the table.
            case 8: row += LittleEndian((x / 16 + y / 16) & 0xFF, 1); break;
            // Packs 5-6-5 bits, matching the red, green and blue masks that Headers writes for bit
            // fields.
            case 16: row += LittleEndian((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3, 2); break;
            // 24 bits take the low 3 bytes, stored blue, green, red; 32 bits add a zero top byte.
            default: row += LittleEndian(red << 16 | green << 8 | blue, kind.bits / 8); break;
            }
        }
        data += row.leftJustified(stride, '\0');
    }
    return data;
}

QByteArray RunLengthRows(const QSize& size, const Kind& kind)
{
    QByteArray data;
    for (int y = 0; y < size.height(); ++y) {
        // Each run is a count byte and then an index byte; width 1000 gives 10 runs of 100 pixels
        // per row.
        for (int x = 0; x < size.width(); x += kRunPixels) {
            const int colour = (x / kRunPixels + y) % kind.colours;
            // A 4-bit run alternates the two indexes of its byte.
            const int indexes = kind.bits == 8 ? colour : colour << 4 | (colour + 1) % kind.colours;
            data += LittleEndian(static_cast<quint32>(std::min(kRunPixels, size.width() - x)), 1);
            data += LittleEndian(static_cast<quint32>(indexes), 1);
        }
        // Written little-endian, 0x0000 gives bytes 00 00 (end of line) and 0x0100 gives bytes 00
        // 01 (end of bitmap).
        data += LittleEndian(y + 1 < size.height() ? 0x0000 : 0x0100, 2);  // end of the line, or of the bitmap
    }
    return data;
}

QByteArray Headers(const QSize& size, const Kind& kind, qint64 pixelBytes)
{
    QByteArray info;
    if (kind.os2) {
        info += LittleEndian(12, 4);
        info += LittleEndian(static_cast<quint32>(size.width()), 2);
        info += LittleEndian(static_cast<quint32>(size.height()), 2);
        info += LittleEndian(1, 2);  // planes
        info += LittleEndian(static_cast<quint32>(kind.bits), 2);
    } else {
        info += LittleEndian(40, 4);
        info += LittleEndian(static_cast<quint32>(size.width()), 4);
        info += LittleEndian(static_cast<quint32>(size.height()), 4);
        info += LittleEndian(1, 2);
        info += LittleEndian(static_cast<quint32>(kind.bits), 2);
        info += LittleEndian(kind.compression, 4);
        // The whole pixel data's size, so a cut file still claims every byte.
        info += LittleEndian(static_cast<quint32>(pixelBytes), 4);
        info += LittleEndian(2835, 4);  // 72 dots an inch, across and down
        info += LittleEndian(2835, 4);
        info += LittleEndian(kind.coloursUsed, 4);
        info += LittleEndian(0, 4);     // important colours
    }
    if (kind.compression == kBitfields) {
        info += LittleEndian(0xF800, 4);
        info += LittleEndian(0x07E0, 4);
        info += LittleEndian(0x001F, 4);
    }
    for (int i = 0; i < kind.colours; ++i) {
        // Each entry is blue i/2, green 255-i and red i; the Windows form adds a zero fourth byte.
        info += LittleEndian(static_cast<quint32>(i << 16 | (255 - i) << 8 | i / 2), kind.os2 ? 3 : 4);
    }
    QByteArray file("BM");
    // Example for Indexed8 with the Windows header: 14+40+1024 = 1078.
    const qint64 offset = 14 + info.size();
    file += LittleEndian(static_cast<quint32>(offset + pixelBytes), 4);
    file += LittleEndian(0, 4);  // reserved
    file += LittleEndian(static_cast<quint32>(offset), 4);  // at kPixelDataOffsetAt
    return file + info;
}

QByteArray PixelData(const QSize& size, const Kind& kind)
{
    const bool runLength = kind.compression == kRle8 || kind.compression == kRle4;
    return runLength ? RunLengthRows(size, kind) : UncompressedRows(size, kind);
}

} // namespace

QByteArray CutBmp(const QSize& size, BmpPixels pixels, qint64 pixelBytes)
{
    const Kind kind = KindOf(pixels);
    const QByteArray data = PixelData(size, kind);
    // QByteArray::left returns the whole array when pixelBytes is at least its size, which is how
    // WholeBmp keeps everything.
    return Headers(size, kind, data.size()) + data.left(pixelBytes);
}

QByteArray WholeBmp(const QSize& size, BmpPixels pixels)
{
    return CutBmp(size, pixels, std::numeric_limits<qint64>::max());
}

QByteArray WithPixelDataOffset(QByteArray bmp, quint32 offset)
{
    return bmp.replace(kPixelDataOffsetAt, 4, LittleEndian(offset, 4));
}

QByteArray WithGapBeforePixelData(QByteArray bmp, int bytes)
{
    const auto offset = qFromLittleEndian<quint32>(bmp.constData() + kPixelDataOffsetAt);
    // The filler goes where the data began, so the colour table stays put and the data moves
    // forward by `bytes`.
    return WithPixelDataOffset(bmp.insert(offset, QByteArray(bytes, 'x')), offset + static_cast<quint32>(bytes));
}

QByteArray WithCompression(QByteArray bmp, quint32 compression)
{
    return bmp.replace(kCompressionAt, 4, LittleEndian(compression, 4));
}

} // namespace ZOVed::TestPictures
