#include "ZOVed/Thumbs/PngLayout.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>

namespace ZOVed {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";
constexpr qint64 kMostChunkLength = 0x7FFFFFFF;
constexpr qint64 kBlock = 64 * 1024;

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

std::optional<PngLayout> ReadHeader(QIODevice& device)
{
    const QByteArray start = device.read(8 + 8 + 13);
    if (start.size() != 8 + 8 + 13 || !start.startsWith(QByteArray(kSignature, 8)) ||
        start.mid(8, 8) != QByteArray("\0\0\0\x0DIHDR", 8)) {
        return std::nullopt;
    }
    const char* header = start.constData() + 16;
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
    layout.RowBytes = RawBytes(width, height, bits, interlace == 1);
    return device.read(4).size() == 4 ? std::optional(layout) : std::nullopt;  // the header's CRC
}

} // namespace

std::optional<PngLayout> ReadPngLayout(QIODevice& device, qint64 mostRowBytes, qint64 mostTextBytes)
{
    std::optional<PngLayout> layout = ReadHeader(device);
    if (!layout || layout->RowBytes > mostRowBytes) {
        return layout;
    }
    InflatedCount pixels(layout->RowBytes);
    std::array<char, kBlock> block{};
    for (;;) {
        const QByteArray head = device.read(8);
        if (head.size() != 8) {
            break;
        }
        const qint64 length = qFromBigEndian<quint32>(head.constData());
        const QByteArray type = head.mid(4);
        if (length > kMostChunkLength || type == "IEND") {
            break;
        }
        const qint64 dataStart = device.pos();
        if (type == "IDAT") {
            qint64 left = length;
            while (left > 0 && !pixels.Ended()) {
                const qint64 read = device.read(block.data(), std::min(left, kBlock));
                if (read <= 0) {
                    break;
                }
                pixels.Feed(block.data(), read);
                left -= read;
            }
            if (pixels.Out() > layout->RowBytes) {
                break;  // past its bound already: nothing after it matters
            }
        } else if (IsText(type)) {
            const QByteArray data = device.read(std::min(length, device.size() - dataStart));
            layout->TextBytes += TextBytes(type, data, mostTextBytes - layout->TextBytes);
            if (layout->TextBytes > mostTextBytes) {
                break;
            }
        }
        // Whatever is left of the chunk (all of one the library does not inflate), and its CRC.
        if (!device.seek(dataStart + length + 4) || device.atEnd()) {
            break;
        }
    }
    layout->InflatedBytes = pixels.Out();
    return layout;
}

} // namespace ZOVed
