#include "ZOVed/Thumbs/PngLayout.h"

#include "ZOVed/Thumbs/ByteStream.h"

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace ZOVed {

namespace {

// The signature, then the length and type of the header chunk, which must come first.
constexpr char kStart[] = "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR";
constexpr qint64 kMostChunkLength = 0x7FFFFFFF;
constexpr qint64 kBlock = 64 * 1024;
// The row arithmetic is done only for headers of at most this many pixels, whatever bound the
// caller gives: with sides below 2^31 and at most 64 bits a pixel, the rows of all seven passes
// then take less than 2^44 bytes, far inside 64 bits.
constexpr qint64 kMostPixelsCounted = qint64{1} << 40;

// Bits a pixel takes for a valid pairing of colour type and bit depth; 0 for any other.
int BitsPerPixel(int colourType, int depth)
{
    const bool byteDepth = depth == 8 || depth == 16;
    const bool anyDepth = depth == 1 || depth == 2 || depth == 4 || byteDepth;
    switch (colourType) {
    case 0: return anyDepth ? depth : 0;            // grey
    case 2: return byteDepth ? 3 * depth : 0;       // colour
    case 3: return anyDepth && depth <= 8 ? depth : 0;  // palette
    case 4: return byteDepth ? 2 * depth : 0;       // grey and alpha
    case 6: return byteDepth ? 4 * depth : 0;       // colour and alpha
    default: return 0;
    }
}

// Rows of `width` pixels, each after its filter byte.
qint64 RowsBytes(qint64 width, qint64 height, int bits)
{
    return width == 0 ? 0 : height * (1 + (width * bits + 7) / 8);
}

qint64 RawBytes(qint64 width, qint64 height, int bits, bool interlaced)
{
    if (!interlaced) {
        return RowsBytes(width, height, bits);
    }
    // The seven passes of Adam7: first column and row, and the steps between them.
    struct Pass {
        int x, y, dx, dy;
    };
    constexpr std::array<Pass, 7> kPasses{{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    qint64 total = 0;
    for (const Pass& pass : kPasses) {
        const qint64 wide = width > pass.x ? (width - pass.x + pass.dx - 1) / pass.dx : 0;
        const qint64 high = height > pass.y ? (height - pass.y + pass.dy - 1) / pass.dy : 0;
        total += RowsBytes(wide, high, bits);
    }
    return total;
}

// One zlib stream inflated into nothing: only the number of bytes it gives is kept, and
// inflating stops at the stream's end, at an error (where the library stops too) or once more
// than `most` bytes came out.
class InflatedCount {
public:
    explicit InflatedCount(qint64 most) : most_(most) { ended_ = inflateInit(&stream_) != Z_OK; }
    ~InflatedCount() { inflateEnd(&stream_); }
    InflatedCount(const InflatedCount&) = delete;
    InflatedCount& operator=(const InflatedCount&) = delete;

    void Feed(const char* data, qint64 size)
    {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream_.avail_in = static_cast<uInt>(size);
        while (!ended_ && stream_.avail_in > 0) {
            stream_.next_out = sink_.data();
            stream_.avail_out = static_cast<uInt>(sink_.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            out_ += static_cast<qint64>(sink_.size() - stream_.avail_out);
            ended_ = result != Z_OK || out_ > most_;
        }
    }
    bool Ended() const { return ended_; }
    qint64 Out() const { return out_; }

private:
    z_stream stream_{};
    std::array<Bytef, kBlock> sink_{};
    qint64 most_;
    qint64 out_ = 0;
    bool ended_ = false;
};

// Bytes of text (or profile) that a text or profile chunk's data gives once inflated, stopping
// once past `most`: the part after the keyword (and, for international text, after the
// compression fields, language and translated keyword), inflated when it is compressed.
qint64 TextBytes(const QByteArray& type, const QByteArray& data, qint64 most)
{
    const qsizetype keywordEnd = data.indexOf('\0');
    if (type == "tEXt" || keywordEnd < 0) {
        return data.size();
    }
    qsizetype text = keywordEnd + 2;  // zTXt and iCCP: the compression method, then the data
    bool compressed = true;
    if (type == "iTXt") {
        compressed = keywordEnd + 1 < data.size() && data[keywordEnd + 1] != 0;
        const qsizetype languageEnd = data.indexOf('\0', keywordEnd + 3);
        const qsizetype translatedEnd = languageEnd < 0 ? -1 : data.indexOf('\0', languageEnd + 1);
        text = translatedEnd < 0 ? data.size() : translatedEnd + 1;
    }
    text = std::min(text, data.size());
    if (!compressed) {
        return data.size() - text;
    }
    InflatedCount inflated(most);
    inflated.Feed(data.constData() + text, data.size() - text);
    return inflated.Out();
}

bool IsText(const QByteArray& type)
{
    return type == "tEXt" || type == "zTXt" || type == "iTXt" || type == "iCCP";
}

// The header chunk, and the size of its rows when its pixels are within the bound.
std::optional<PngLayout> ReadHeader(ByteStream& in, qint64 mostPixels)
{
    std::array<char, 8 + 8 + 13 + 4> start{};  // the header's CRC is read, not checked
    if (!in.Read(start) || std::memcmp(start.data(), kStart, 16) != 0) {
        return std::nullopt;
    }
    const char* header = start.data() + 16;
    const auto width = qFromBigEndian<quint32>(header);
    const auto height = qFromBigEndian<quint32>(header + 4);
    const int bits = BitsPerPixel(header[9], header[8]);
    const int interlace = header[12];
    if (width == 0 || height == 0 || width > kMostChunkLength || height > kMostChunkLength || bits == 0 ||
        header[10] != 0 || header[11] != 0 || (interlace != 0 && interlace != 1)) {
        return std::nullopt;
    }
    PngLayout layout;
    layout.Width = static_cast<int>(width);
    layout.Height = static_cast<int>(height);
    if (qint64{width} * height <= std::min(mostPixels, kMostPixelsCounted)) {
        layout.RowBytes = RawBytes(width, height, bits, interlace == 1);
    }
    return layout;
}

} // namespace

std::optional<PngLayout> ReadPngLayout(QIODevice& device, const PngLimits& limits)
{
    ByteStream in(device);
    std::optional<PngLayout> layout = ReadHeader(in, limits.MostPixels);
    if (!layout || layout->RowBytes == 0 || layout->RowBytes > limits.MostRowBytes) {
        return layout;
    }
    InflatedCount pixels(layout->RowBytes);
    for (;;) {
        std::array<char, 8> head{};
        if (!in.Read(head)) {
            break;
        }
        const qint64 length = qFromBigEndian<quint32>(head.data());
        const QByteArray type(head.data() + 4, 4);
        if (length > kMostChunkLength || type == "IEND" || ++layout->Chunks > limits.MostChunks) {
            break;
        }
        qint64 left = length;
        if (type == "IDAT") {
            left -= in.Pass(length, [&pixels](std::span<const char> block) {
                pixels.Feed(block.data(), static_cast<qint64>(block.size()));
                return !pixels.Ended();
            });
            if (pixels.Out() > layout->RowBytes) {
                break;  // past its bound already: nothing after it matters
            }
        } else if (IsText(type)) {
            QByteArray data;
            left -= in.Pass(length, [&data](std::span<const char> block) {
                data.append(block.data(), static_cast<qsizetype>(block.size()));
                return true;
            });
            layout->TextBytes += TextBytes(type, data, limits.MostTextBytes - layout->TextBytes);
            if (layout->TextBytes > limits.MostTextBytes) {
                break;
            }
        }
        // Whatever is left of the chunk (all of one the library does not inflate), and its CRC.
        if (!in.Skip(left + 4)) {
            layout->ChunkPastEnd = true;
            break;
        }
    }
    layout->InflatedBytes = pixels.Out();
    return layout;
}

} // namespace ZOVed
