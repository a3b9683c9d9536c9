/*
 * Writes PNG files byte by byte for the decoder tests. WrittenPng converts a picture to 16-bit
 * RGBA, turns each pixel into samples of the header's colour type, and packs them at its bit depth
 * pass by pass, unfiltered. It then deflates the result and wraps it into signature, IHDR, any
 * caller chunks, one IDAT and IEND. PngRowLengths and PngRawBytes give the sizes a decoder
 * inflates, and WrittenPngColours gives the 8-bit colours the stored samples stand for.
 */
#include "TestPng.h"

#include <QtEndian>

#include <zlib.h>

#include <array>

namespace ZOVed::TestPictures {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";

int Channels(PngColourType type)
{
    switch (type) {
    case Colour: return 3;
    case GreyAlpha: return 2;
    case ColourAlpha: return 4;
    default: return 1;
    }
}

// The seven passes of Adam7 (first column and row, and the steps between them), or the whole
// picture as one pass.
struct Pass {
    int x, y, dx, dy;
};
std::vector<Pass> Passes(bool interlaced)
{
    if (!interlaced) {
        return {{0, 0, 1, 1}};
    }
    // Each entry is the first column, the first row, the column step and the row step. For
    // example, the second pass takes columns 4, 12 and so on of rows 0, 8 and so on.
    return {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
}

qint64 PassExtent(qint64 length, int first, int step)
{
    // Counts first, first + step and so on below length, rounding up. For example, length 10,
    // first 4 and step 8 give (10 - 4 + 7) / 8 = 1, which is column 4 alone.
    return length > first ? (length - first + step - 1) / step : 0;
}

// The pixel's samples in the header's channel order, as 16-bit values.
std::array<quint16, 4> Samples(const QRgba64& pixel, PngColourType type)
{
    // The weights 11, 16 and 5 sum to 32, so a white 65535 stays 65535, and the largest sum still
    // fits in int.
    const auto grey = static_cast<quint16>((pixel.red() * 11 + pixel.green() * 16 + pixel.blue() * 5) / 32);
    switch (type) {
    case Grey: return {grey};
    case GreyAlpha: return {grey, pixel.alpha()};
    case Colour: return {pixel.red(), pixel.green(), pixel.blue()};
    default: return {pixel.red(), pixel.green(), pixel.blue(), pixel.alpha()};
    }
}

// Samples packed big-endian, the first in the top bits of a byte below 8 bits.
class RowWriter {
public:
    RowWriter(QByteArray& out, int depth) : out_(out), depth_(depth) {}
    void Put(quint16 sample)
    {
        // Keeps the sample's top depth bits; for example, 0xABCD at depth 4 stores 0xA.
        const quint16 value = static_cast<quint16>(sample >> (16 - depth_));
        if (depth_ == 16) {
            out_ += static_cast<char>(value >> 8);
            out_ += static_cast<char>(value & 0xFF);
        } else if (depth_ == 8) {
            out_ += static_cast<char>(value);
        } else {
            // Depths 1, 2 and 4 all divide 8, so filled_ reaches exactly 8 and never passes it.
            bits_ = (bits_ << depth_) | value;
            filled_ += depth_;
            if (filled_ == 8) {
                Flush();
            }
        }
    }
    void EndRow()
    {
        if (filled_ > 0) {
            // A partial last byte is left-aligned with zero padding, because every row starts on a
            // new byte.
            bits_ <<= 8 - filled_;
            Flush();
        }
    }

private:
    void Flush()
    {
        out_ += static_cast<char>(bits_);
        bits_ = 0;
        filled_ = 0;
    }
    QByteArray& out_;
    int depth_;
    unsigned bits_ = 0;
    int filled_ = 0;
};

// A sample as WrittenPng stores it (the top bits of the 16-bit value), scaled to 8 bits: below 8
// bits by repeating its bits, as decoders do, from 16 bits by its top byte.
int EightBits(quint16 sample, int depth)
{
    const int stored = sample >> (16 - depth);
    // For example, a stored 2-bit value of 2 gives 2 * 255 / 3 = 170, and a 16-bit value keeps its
    // top byte.
    return depth >= 8 ? stored >> (depth - 8) : stored * 255 / ((1 << depth) - 1);
}

QByteArray HeaderData(const PngHeader& header)
{
    QByteArray data = PngNumber(static_cast<quint32>(header.size.width())) +
                      PngNumber(static_cast<quint32>(header.size.height()));
    data += static_cast<char>(header.bitDepth);
    data += static_cast<char>(header.colourType);
    data += QByteArray(2, '\0');  // deflate, adaptive filtering
    data += static_cast<char>(header.interlaced ? 1 : 0);
    return data;
}

} // namespace

QByteArray PngNumber(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray PngChunk(const char* type, const QByteArray& data, quint32 claimedBytes)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    const auto crc = static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), static_cast<uInt>(typed.size())));
    // A nonzero claimedBytes replaces the length field, while the CRC still covers the real data.
    // This lets a chunk claim more bytes than it holds.
    return PngNumber(claimedBytes != 0 ? claimedBytes : static_cast<quint32>(data.size())) + typed +
           PngNumber(crc);
}

QByteArray PngFile(const PngHeader& header, const QByteArray& compressed, const QByteArray& before,
                   const QByteArray& after)
{
    return QByteArray(kSignature, 8) + PngChunk("IHDR", HeaderData(header)) + before + PngChunk("IDAT", compressed) +
           after + PngChunk("IEND", {});
}

std::vector<qint64> PngRowLengths(const PngHeader& header)
{
    const qint64 bits = qint64{Channels(header.colourType)} * header.bitDepth;
    std::vector<qint64> lengths;
    for (const Pass& pass : Passes(header.interlaced)) {
        const qint64 wide = PassExtent(header.size.width(), pass.x, pass.dx);
        const qint64 high = wide == 0 ? 0 : PassExtent(header.size.height(), pass.y, pass.dy);
        // Every row of a pass has the length ceil(wide * bits / 8); for example, 300 grey pixels
        // at 2 bits take 75 bytes. A pass with no columns adds no rows.
        lengths.insert(lengths.end(), static_cast<std::size_t>(high), (wide * bits + 7) / 8);
    }
    return lengths;
}

qint64 PngRawBytes(const PngHeader& header)
{
    qint64 total = 0;
    for (const qint64 length : PngRowLengths(header)) {
        // A filter-type byte precedes every row.
        total += 1 + length;
    }
    return total;
}

QByteArray WrittenPng(const QImage& picture, const PngHeader& header, const QByteArray& before)
{
    // RGBA64 gives 16-bit samples, which RowWriter cuts down to whatever depth the header asks
    // for.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGBA64);
    QByteArray raw;
    RowWriter writer(raw, header.bitDepth);
    for (const Pass& pass : Passes(header.interlaced)) {
        // A pass with no columns writes no rows, not even filter bytes, which matches
        // PngRowLengths.
        if (PassExtent(pixels.width(), pass.x, pass.dx) == 0) {
            continue;
        }
        for (int y = pass.y; y < pixels.height(); y += pass.dy) {
            raw += '\0';  // no filter
            const auto* row = reinterpret_cast<const QRgba64*>(pixels.constScanLine(y));
            for (int x = pass.x; x < pixels.width(); x += pass.dx) {
                const std::array<quint16, 4> samples = Samples(row[x], header.colourType);
                for (int c = 0; c < Channels(header.colourType); ++c) {
                    writer.Put(samples[static_cast<std::size_t>(c)]);
                }
            }
            writer.EndRow();
        }
    }
    // qCompress puts four bytes of uncompressed length before the zlib stream. mid(4) drops them,
    // so that IDAT holds the zlib stream alone.
    return PngFile(header, qCompress(raw).mid(4), before);
}

QImage WrittenPngColours(const QImage& picture, const PngHeader& header)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGBA64);
    // Grey types take all three channels from the one grey sample. EightBits applies the same
    // depth reduction that WrittenPng stored.
    const bool grey = header.colourType == Grey || header.colourType == GreyAlpha;
    QImage colours(pixels.size(), QImage::Format_RGB888);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(pixels.constScanLine(y));
        uchar* out = colours.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            const std::array<quint16, 4> samples = Samples(row[x], header.colourType);
            for (std::size_t c = 0; c < 3; ++c) {
                out[3 * x + static_cast<int>(c)] =
                    static_cast<uchar>(EightBits(samples[grey ? 0 : c], header.bitDepth));
            }
        }
    }
    return colours;
}

} // namespace ZOVed::TestPictures
