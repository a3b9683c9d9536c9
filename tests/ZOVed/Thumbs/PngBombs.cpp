#include "PngBombs.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <functional>

namespace ZOVed::TestPictures {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";
constexpr int kZeroBlock = 64 * 1024;

QByteArray BigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A chunk whose length field claims `claimedBytes` of data, or just the data it holds with 0.
QByteArray Chunk(const char* type, const QByteArray& data, quint32 claimedBytes = 0)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    const auto crc = static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), static_cast<uInt>(typed.size())));
    return BigEndian32(claimedBytes != 0 ? claimedBytes : static_cast<quint32>(data.size())) + typed +
           BigEndian32(crc);
}

QByteArray Header(const QSize& size, int bitDepth, int colourType)
{
    QByteArray data =
        BigEndian32(static_cast<quint32>(size.width())) + BigEndian32(static_cast<quint32>(size.height()));
    data += static_cast<char>(bitDepth);
    data += static_cast<char>(colourType);
    data += QByteArray(3, '\0');  // deflate, adaptive filtering, not interlaced
    return data;
}

// One zlib stream of zeros, fed as many at a time as `nextFeed` asks for (at most a block)
// until it asks for none; then the stream is ended.
QByteArray DeflatedZeros(const std::function<qint64(const z_stream&)>& nextFeed)
{
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    static const std::array<Bytef, kZeroBlock> zeros{};
    std::array<Bytef, kZeroBlock> out{};
    QByteArray compressed;
    int flush = Z_NO_FLUSH;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (stream.avail_in == 0 && flush == Z_NO_FLUSH) {
            const qint64 feed = std::min<qint64>(nextFeed(stream), kZeroBlock);
            if (feed <= 0) {
                flush = Z_FINISH;
            } else {
                stream.next_in = const_cast<Bytef*>(zeros.data());
                stream.avail_in = static_cast<uInt>(feed);
            }
        }
        stream.next_out = out.data();
        stream.avail_out = kZeroBlock;
        result = deflate(&stream, flush);
        compressed.append(reinterpret_cast<const char*>(out.data()), kZeroBlock - static_cast<int>(stream.avail_out));
    }
    deflateEnd(&stream);
    return compressed;
}

QByteArray Png(const QByteArray& header, const QByteArray& compressed, const QByteArray& chunks = {},
               const QByteArray& chunksAfter = {})
{
    return QByteArray(kSignature, 8) + Chunk("IHDR", header) + chunks + Chunk("IDAT", compressed) + chunksAfter +
           Chunk("IEND", {});
}

QByteArray Zeros(qint64 count)
{
    return DeflatedZeros([count](const z_stream& stream) { return count - static_cast<qint64>(stream.total_in); });
}

} // namespace

QByteArray ZeroPng(const QSize& size, PngPixels pixels)
{
    const bool rgba = pixels == PngPixels::Rgba8;
    const qint64 rowBytes = rgba ? qint64{size.width()} * 4 : (qint64{size.width()} + 7) / 8;
    // Each row is its filter byte (none) and its pixels, all zero.
    const qint64 raw = (rowBytes + 1) * size.height();
    return Png(Header(size, rgba ? 8 : 1, rgba ? 6 : 0), Zeros(raw));
}

QByteArray TrailingZerosPng(qint64 compressedBytes)
{
    const QByteArray compressed = DeflatedZeros([compressedBytes](const z_stream& stream) {
        return static_cast<qint64>(stream.total_out) < compressedBytes ? kZeroBlock : 0;
    });
    return Png(Header(QSize(1, 1), 8, 0), compressed);
}

QByteArray CompressedTextPng(int chunks, qint64 textBytes)
{
    // Keyword, its end, the compression method, then the text.
    const QByteArray text = Chunk("zTXt", QByteArray("Comment\0\0", 9) + Zeros(textBytes));
    return Png(Header(QSize(1, 1), 8, 0), Zeros(2), text.repeated(chunks));
}

QByteArray ManyChunksPng(qint64 count, SmallChunk chunk, ChunksAt at)
{
    const QByteArray one = chunk == SmallChunk::Private ? Chunk("prVt", {})
                         : chunk == SmallChunk::Text    ? Chunk("tEXt", QByteArray("a\0b", 3))
                                                        : Chunk("zTXt", QByteArray("a\0\0", 3) + qCompress("b").mid(4));
    const QByteArray many = one.repeated(count);
    const QSize size(16, 16);
    const QByteArray pixels = Zeros(qint64{size.height()} * (1 + size.width()));
    return at == ChunksAt::BeforePixels ? Png(Header(size, 8, 0), pixels, many)
                                        : Png(Header(size, 8, 0), pixels, {}, many);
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
    const QByteArray chunk = Chunk(type, data, claimedBytes);
    const QSize size(64, 64);
    const QByteArray pixels = Zeros(qint64{size.height()} * (1 + size.width() * 4));
    return at == ChunksAt::BeforePixels ? Png(Header(size, 8, 6), pixels, chunk)
                                        : Png(Header(size, 8, 6), pixels, {}, chunk);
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
        split += Chunk("IDAT", pixels.mid(at, chunkBytes));
    }
    return split + after;
}

} // namespace ZOVed::TestPictures
