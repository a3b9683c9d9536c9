#include "ZOVed/Thumbs/BmpLayout.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace ZOVed {

namespace {

// The file header: "BM", the file's size, 4 reserved bytes and the offset of the pixel data.
constexpr qint64 kFileHeaderBytes = 14;
constexpr qint64 kPixelDataOffsetAt = 10;
// The header after it starts with its own size, then the width and the height (16 bits each in
// the old header, else 32), the planes and the bits a pixel; the Windows headers go on with the
// compression, the image's size, two resolutions and the colours used.
constexpr qint64 kHeaderBytesAt = 14;
constexpr qint64 kWidthAt = 18;
constexpr qint64 kOldHeightAt = 20;
constexpr qint64 kOldBitsAt = 24;
constexpr qint64 kHeightAt = 22;
constexpr qint64 kBitsAt = 28;
constexpr qint64 kCompressionAt = 30;
constexpr qint64 kColoursUsedAt = 46;
// The old header (OS/2 1.x): sizes of 16 bits, no compression, colours of 3 bytes.
constexpr quint32 kOldHeaderBytes = 12;
// The headers the decoder reads whole; it reads any other size as the old header, and misreads it.
constexpr std::array<quint32, 4> kWindowsHeaderBytes{40, 64, 108, 124};
// From this size on the header holds the colour masks; before it they follow the header.
constexpr quint32 kHeaderWithMasksBytes = 108;
constexpr qint64 kMasksBytes = 12;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitfields = 3;
constexpr int kMostIndexedBits = 8;

template <typename Number>
Number At(const QByteArray& bytes, qint64 offset)
{
    return qFromLittleEndian<Number>(bytes.constData() + offset);
}

} // namespace

std::optional<BmpLayout> ReadBmpLayout(QIODevice& device)
{
    const QByteArray head = device.read(kFileHeaderBytes + kWindowsHeaderBytes.front());
    if (head.size() < kHeaderBytesAt + 4 || !head.startsWith("BM")) {
        return std::nullopt;
    }
    const auto headerBytes = At<quint32>(head, kHeaderBytesAt);
    const bool old = headerBytes == kOldHeaderBytes;
    const bool known = old || std::find(kWindowsHeaderBytes.begin(), kWindowsHeaderBytes.end(), headerBytes) !=
                                  kWindowsHeaderBytes.end();
    if (!known || head.size() < kFileHeaderBytes + std::min<qint64>(headerBytes, kWindowsHeaderBytes.front())) {
        return std::nullopt;
    }
    BmpLayout layout;
    layout.Width = old ? At<qint16>(head, kWidthAt) : At<qint32>(head, kWidthAt);
    layout.Height = old ? At<qint16>(head, kOldHeightAt) : At<qint32>(head, kHeightAt);
    layout.BitsPerPixel = At<quint16>(head, old ? kOldBitsAt : kBitsAt);
    const quint32 compression = old ? 0 : At<quint32>(head, kCompressionAt);
    const quint32 coloursUsed = old ? 0 : At<quint32>(head, kColoursUsedAt);
    layout.RunLength = compression == kRle8 || compression == kRle4;
    const qint64 masks = compression == kBitfields && headerBytes < kHeaderWithMasksBytes ? kMasksBytes : 0;
    const qint64 colours = layout.BitsPerPixel > kMostIndexedBits ? 0
                           : coloursUsed != 0                     ? coloursUsed
                                                                  : qint64{1} << layout.BitsPerPixel;
    const qint64 tableEnd = kFileHeaderBytes + headerBytes + masks + colours * (old ? 3 : 4);
    // The decoder reads the offset as signed, and seeks to it only when it lies past the table.
    layout.PixelDataStart = std::max<qint64>(At<qint32>(head, kPixelDataOffsetAt), tableEnd);
    return layout;
}

} // namespace ZOVed
