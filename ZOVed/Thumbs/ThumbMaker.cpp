#include "ZOVed/Thumbs/ThumbMaker.h"

#include "ZOVed/Thumbs/BmpLayout.h"
#include "ZOVed/Thumbs/JpegLayout.h"
#include "ZOVed/Thumbs/PictureBounds.h"
#include "ZOVed/Thumbs/PngLayout.h"
#include "ZOVed/Thumbs/RegularFile.h"
#include "ZOVed/Thumbs/ThumbImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <array>

namespace ZOVed {

namespace {

constexpr int kJpegQuality = 80;
// Bytes of a file that the listing reads: more than any decoder's header check looks at.
constexpr qint64 kRecognitionPrefixBytes = 4096;

constexpr char kJpeg[] = "jpeg";
constexpr char kPng[] = "png";
constexpr char kBmp[] = "bmp";

// Whether the picture, in a format found from its content, may be decoded: a JPEG or a PNG whose
// whole file, walked once, shows a decoding within bounds, or a BMP whose headers claim no more
// pixels than the bound (its decoding costs what its size does) and, when uncompressed, whose
// file holds every row they claim. Pictures in other formats (GIF, TIFF, SVG, ...) are not
// decoded, since what they cost cannot be known without decoding them.
bool WithinBounds(QFile& file, const QByteArray& format)
{
    if (format == kJpeg) {
        const std::optional<JpegLayout> layout = ReadJpegLayout(file);
        return layout && PictureBounds::JpegAllowed(*layout, file.size());
    }
    if (format == kPng) {
        const std::optional<PngLayout> layout = ReadPngLayout(file, PictureBounds::kPngLimits);
        return layout && PictureBounds::PngAllowed(*layout);
    }
    if (format == kBmp) {
        const std::optional<BmpLayout> layout = ReadBmpLayout(file);
        return layout && PictureBounds::BmpAllowed(*layout, file.size());
    }
    return false;
}

// Opens the picture's file and checks it against the bounds before a decoder reads its bytes:
// a regular file of sane size, in a format found from its content (given back) whose decoding
// stays within bounds. The file is left at its start.
bool OpenPicture(const QString& path, QFile& file, QByteArray& format)
{
    if (!OpenRegularFile(path, file) || !PictureBounds::FileSizeAllowed(file.size())) {
        return false;
    }
    format = QImageReader::imageFormat(&file);
    return !format.isEmpty() && file.seek(0) && WithinBounds(file, format) && file.seek(0);
}

// A reader of the opened picture that decodes no more than the bounds allow; false when the
// decoder does not take the content or the header claims too large a picture for a format
// decoded at full size.
bool PrepareReader(QImageReader& reader, const QByteArray& format)
{
    reader.setAutoTransform(false);
    reader.setAllocationLimit(PictureBounds::kMostDecodedMiB);
    return reader.canRead() && (format == kJpeg || PictureBounds::FullDecodeAllowed(reader.size()));
}

// The picture the decoder decodes into: an empty one, which it allocates, for all but BMPs of
// indexed colour. Qt's BMP decoder leaves the pixels that run-length codes skip or never reach as
// they were, in memory just allocated that may still hold an earlier picture; it decodes into
// the picture it is handed when that has the size and format it needs (indexed colour, for every
// run-length BMP), so such pixels keep the first colour of the BMP's own table.
QImage PictureToDecodeInto(const QImageReader& reader, const QByteArray& format)
{
    if (format != kBmp || reader.imageFormat() != QImage::Format_Indexed8) {
        return {};
    }
    // A BMP whose rows run from the top gives its height negative.
    QImage picture(reader.size().width(), qAbs(reader.size().height()), QImage::Format_Indexed8);
    picture.fill(0);
    return picture;
}

QSize FittedSize(const QSize& picture, int maxW, int maxH)
{
    const QSize fitted = CalcThumbSize(picture.width(), picture.height(), maxW, maxH);
    return {std::max(fitted.width(), 1), std::max(fitted.height(), 1)};
}

// The smallest size a JPEG decoder can scale the picture to by a whole power of two (its DCT
// scaling, which averages each block) that still gives a thumbnail of exactly the size the full
// picture gives; the full size when none does. Only exact divisions are taken, so the decoder
// is never asked to resample.
QSize ReducedDecodeSize(const QSize& picture, int maxW, int maxH)
{
    const QSize wanted = FittedSize(picture, maxW, maxH);
    for (const int denominator : std::array{8, 4, 2}) {
        if (picture.width() % denominator != 0 || picture.height() % denominator != 0) {
            continue;
        }
        const QSize reduced = picture / denominator;
        if (FittedSize(reduced, maxW, maxH) == wanted) {
            return reduced;
        }
    }
    return picture;
}

} // namespace

bool IsRecognisedPicture(const QString& path)
{
    QFile file;
    if (!OpenRegularFile(path, file)) {
        return false;
    }
    QByteArray prefix = file.read(kRecognitionPrefixBytes);
    QBuffer buffer(&prefix);
    return buffer.open(QIODevice::ReadOnly) && !QImageReader::imageFormat(&buffer).isEmpty();
}

QImage MakeThumbnailBitmap(const QString& path, int maxW, int maxH, DecodeScale scale)
{
    QFile file;
    QByteArray format;
    if (!OpenPicture(path, file, format)) {
        return {};
    }
    QImageReader reader(&file, format);
    if (!PrepareReader(reader, format)) {
        return {};
    }
    const QSize full = reader.size();
    if (scale == DecodeScale::Reduced && full.isValid() && format == kJpeg) {
        const QSize reduced = ReducedDecodeSize(full, maxW, maxH);
        if (reduced != full) {
            reader.setScaledSize(reduced);
        }
    }
    QImage picture = PictureToDecodeInto(reader, format);
    if (!reader.read(&picture)) {
        return {};
    }
    const QSize fitted = FittedSize(full.isValid() ? full : picture.size(), maxW, maxH);
    QImage small = NewBitmap24(fitted.width(), fitted.height());
    if (small.isNull()) {
        return {};
    }
    MakeThumbNail(picture, small);
    return small;
}

StoredThumbnail MakeStoredThumbnail(const QString& path, int maxW, int maxH, DecodeScale scale)
{
    const QImage small = MakeThumbnailBitmap(path, maxW, maxH, scale);
    if (small.isNull()) {
        return {};
    }
    StoredThumbnail thumbnail;
    QBuffer buffer(&thumbnail.Jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!small.save(&buffer, "JPEG", kJpegQuality)) {
        return {};
    }
    thumbnail.Size = small.size();
    return thumbnail;
}

} // namespace ZOVed
