#include "PngBombs.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace ZOVed::TestPictures {

namespace {

constexpr int kBlock = 64 * 1024;
const std::array<Bytef, kBlock> kZeros{};

// One zlib stream, fed a piece at a time and ended once.
class Deflater {
public:
    explicit Deflater(int level, int strategy = Z_DEFAULT_STRATEGY)
    {
        deflateInit2(&stream_, level, Z_DEFLATED, MAX_WBITS, 8, strategy);
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Feed(const Bytef* data, std::size_t size) { Run(data, size, Z_NO_FLUSH); }
    QByteArray Finish()
    {
        Run(nullptr, 0, Z_FINISH);
        return compressed_;
    }
    qint64 Out() const { return static_cast<qint64>(stream_.total_out); }

private:
    // Deflates until zlib has taken every byte fed (or, finishing, ended the stream): it stops
    // short of that only by filling the output.
    void Run(const Bytef* data, std::size_t size, int flush)
    {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(size);
        do {
            stream_.next_out = out_.data();
            stream_.avail_out = kBlock;
            deflate(&stream_, flush);
            compressed_.append(reinterpret_cast<const char*>(out_.data()),
                               kBlock - static_cast<int>(stream_.avail_out));
        } while (stream_.avail_out == 0);
    }

    z_stream stream_{};
    std::array<Bytef, kBlock> out_{};
    QByteArray compressed_;
};

PngHeader GreyHeader(const QSize& size)
{
    return {size, 8, Grey};
}

// `count` zeros, compressed as tightly as zlib can.
QByteArray Zeros(qint64 count)
{
    Deflater zeros(Z_BEST_COMPRESSION);
    for (qint64 left = count; left > 0; left -= kBlock) {
        zeros.Feed(kZeros.data(), static_cast<std::size_t>(std::min<qint64>(left, kBlock)));
    }
    return zeros.Finish();
}

// A PNG of zeros laid out as the header gives, with `chunks` before or after its pixel data.
QByteArray Around(const PngHeader& header, const QByteArray& chunks, ChunksAt at)
{
    const QByteArray pixels = Zeros(PngRawBytes(header));
    return at == ChunksAt::BeforePixels ? PngFile(header, pixels, chunks) : PngFile(header, pixels, {}, chunks);
}

// The header's rows, noise of 3 bits a byte, every row filtered with Paeth, compressed with
// Huffman codes only.
QByteArray NoiseData(const PngHeader& header)
{
    Deflater noise(Z_DEFAULT_COMPRESSION, Z_HUFFMAN_ONLY);
    std::vector<Bytef> row;
    std::uint32_t state = 1;
    for (const qint64 length : PngRowLengths(header)) {
        row.assign(static_cast<std::size_t>(length) + 1, 0);
        row[0] = 4;  // Paeth
        for (std::size_t k = 1; k < row.size(); ++k) {
            state = state * 1664525U + 1013904223U;
            row[k] = static_cast<Bytef>(state >> 29);
        }
        noise.Feed(row.data(), row.size());
    }
    return noise.Finish();
}

} // namespace

QByteArray ZeroPng(const PngHeader& header)
{
    return PngFile(header, Zeros(PngRawBytes(header)));
}

QByteArray NoisePng(const PngHeader& header)
{
    return PngFile(header, NoiseData(header));
}

QByteArray TrailingZerosPng(qint64 compressedBytes)
{
    Deflater zeros(Z_BEST_COMPRESSION);
    while (zeros.Out() < compressedBytes) {
        zeros.Feed(kZeros.data(), kBlock);
    }
    return PngFile(GreyHeader(QSize(1, 1)), zeros.Finish());
}

QByteArray CompressedTextPng(int chunks, qint64 textBytes, const PngHeader& header)
{
    // Keyword, its end, the compression method, then the text.
    const QByteArray text = PngChunk("zTXt", QByteArray("Comment\0\0", 9) + Zeros(textBytes));
    return Around(header, text.repeated(chunks), ChunksAt::BeforePixels);
}

QByteArray ManyChunksPng(qint64 count, SmallChunk chunk, ChunksAt at)
{
    const QByteArray one = chunk == SmallChunk::Private ? PngChunk("prVt", {})
                         : chunk == SmallChunk::Text
                             ? PngChunk("tEXt", QByteArray("a\0b", 3))
                             : PngChunk("zTXt", QByteArray("a\0\0", 3) + qCompress("b").mid(4));
    return Around(GreyHeader(QSize(16, 16)), one.repeated(count), at);
}

QByteArray ExifPng(qint64 bytes, ChunksAt at)
{
    QByteArray exif(bytes, '\0');
    exif.replace(0, 4, QByteArray("MM\0*", 4));  // a big-endian TIFF header's start
    return Around(PngHeader{QSize(64, 64)}, PngChunk("eXIf", exif), at);
}

QByteArray AnimatedPng(int frames)
{
    const auto big = PngNumber;
    // Sequence number, size, offset, delay and how the frame is laid over the last.
    const auto frameControl = [&big](quint32 sequence) {
        return PngChunk("fcTL", big(sequence) + big(64) + big(64) + big(0) + big(0) + QByteArray("\0\1\0\0\0\0", 6));
    };
    const PngHeader header{QSize(64, 64)};
    const QByteArray pixels = Zeros(PngRawBytes(header));
    QByteArray after;
    quint32 sequence = 1;
    for (int frame = 1; frame < frames; ++frame, sequence += 2) {
        after += frameControl(sequence) + PngChunk("fdAT", big(sequence + 1) + pixels);
    }
    const QByteArray before = PngChunk("acTL", big(static_cast<quint32>(frames)) + big(0)) + frameControl(0);
    return PngFile(header, pixels, before, after);
}

QByteArray OneChunkClaimingPng(const char* type, ChunksAt at, quint32 claimedBytes)
{
    const QByteArray kind(type);
    // Each after its keyword: the text, compressed in zTXt; for iTXt its flags, language and
    // translated keyword first; for sPLT the depth and one entry of colour and frequency.
    const QByteArray data = kind == "zTXt" ? QByteArray("Comment\0\0", 9) + qCompress("text").mid(4)
                          : kind == "iTXt" ? QByteArray("Comment\0\0\0en\0\0text", 18)
                          : kind == "sPLT" ? QByteArray("Palette\0\x08\xFF\0\0\xFF\0\x01", 15)
                                         : QByteArray("Comment\0text", 12);
    // Pixels of noise, so that what follows the chunk is more than its decoder reads ahead.
    const PngHeader header{QSize(64, 64)};
    const QByteArray chunk = PngChunk(type, data, claimedBytes);
    const QByteArray pixels = NoiseData(header);
    return at == ChunksAt::BeforePixels ? PngFile(header, pixels, chunk) : PngFile(header, pixels, {}, chunk);
}

std::vector<NamedPng> OneChunkClaimingPngs(quint32 claimedBytes)
{
    std::vector<NamedPng> pngs;
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT"}) {
        for (const ChunksAt at : {ChunksAt::BeforePixels, ChunksAt::AfterPixels}) {
            const QByteArray where = at == ChunksAt::BeforePixels ? " before" : " after";
            pngs.push_back({type + where + " the pixels", OneChunkClaimingPng(type, at, claimedBytes)});
        }
    }
    return pngs;
}

QByteArray SplitPixelData(const QByteArray& png, int chunkBytes)
{
    // The chunks before the pixel data, the pixel data joined, and the chunks after it.
    QByteArray before;
    QByteArray pixels;
    QByteArray after;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(png.constData() + at));
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT") {
            pixels += png.mid(at + 8, length);
        } else {
            (pixels.isEmpty() ? before : after) += png.mid(at, 12 + length);
        }
        at += 12 + length;
    }
    QByteArray split = png.left(8) + before;
    for (qsizetype at = 0; at < pixels.size(); at += chunkBytes) {
        split += PngChunk("IDAT", pixels.mid(at, chunkBytes));
    }
    return split + after;
}

} // namespace ZOVed::TestPictures
