#include "ZOVed/Thumbs/ThumbMaker.h"

#include "ZOVed/Thumbs/BmpLayout.h"
#include "ZOVed/Thumbs/JpegLayout.h"
#include "ZOVed/Thumbs/PictureBounds.h"
#include "ZOVed/Thumbs/PngThumbDecoder.h"
#include "ZOVed/Thumbs/RegularFile.h"
#include "ZOVed/Thumbs/ThumbImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <array>
#include <optional>

namespace ZOVed {

namespace {

constexpr int kJpegQuality = 80;
// Bytes of a file that the listing reads: more than any decoder's header check looks at.
constexpr qint64 kRecognitionPrefixBytes = 4096;

constexpr char kJpeg[] = "jpeg";
constexpr char kPng[] = "png";
constexpr char kBmp[] = "bmp";

// Whether the picture, in a format found from its content, may be decoded: a JPEG whose whole
// file, walked once, shows a decoding within bounds, a PNG (whose decoder holds the bounds
// itself), or a BMP whose headers claim no more pixels than the bound (its decoding costs what
// its size does) and, when uncompressed, whose file holds every row they claim. Pictures in other
// formats (GIF, TIFF, SVG, ...) are not decoded, since what they cost cannot be known without
// decoding them.
bool WithinBounds(QFile& file, const QByteArray& format)
{
    if (format == kJpeg) {
        const std::optional<JpegLayout> layout = ReadJpegLayout(file);
        return layout && PictureBounds::JpegAllowed(*layout, file.size());
    }
    if (format == kBmp) {
        const std::optional<BmpLayout> layout = ReadBmpLayout(file);
        return layout && PictureBounds::BmpAllowed(*layout, file.size());
    }
    return format == kPng;
}

// Opens the picture's file and checks it against the bounds before a decoder reads its bytes:
// a regular file of sane size, in a format found from its content (given back) whose decoding
// stays within bounds. The file is left at its start. Gives why the picture is not to be
// decoded, or none when it may be.
std::optional<PictureOutcome> OpenPicture(const QString& path, QFile& file, QByteArray& format)
{
    if (!OpenRegularFile(path, file)) {
        return PictureOutcome::Unreadable;
    }
    if (!PictureBounds::FileSizeAllowed(file.size())) {
        return PictureOutcome::Refused;
    }
    format = QImageReader::imageFormat(&file);
    if (format.isEmpty() || !file.seek(0)) {
        return PictureOutcome::Unreadable;
    }
    if (!WithinBounds(file, format)) {
        return PictureOutcome::Refused;
    }
    return file.seek(0) ? std::nullopt : std::optional(PictureOutcome::Unreadable);
}

// A reader of the opened picture that decodes no more than the bounds allow. Gives why the
// picture is not to be decoded, or none when it may be: in a format decoded at full size, a
// header whose size the decoder cannot read is one it cannot decode, and one that claims too
// large a picture is refused.
std::optional<PictureOutcome> PrepareReader(QImageReader& reader, const QByteArray& format)
{
    reader.setAutoTransform(false);
    reader.setAllocationLimit(PictureBounds::kMostDecodedMiB);
    if (format == kJpeg) {
        return std::nullopt;
    }
    // A BMP whose rows run from the top gives its height negative.
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() == 0) {
        return PictureOutcome::Undecodable;
    }
    return PictureBounds::FullDecodeAllowed(size) ? std::nullopt : std::optional(PictureOutcome::Refused);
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

// The smallest size a JPEG decoder can scale the picture to by a whole power of two (its DCT
// scaling, which averages each block) that still gives a thumbnail of exactly the size the full
// picture gives; the full size when none does. Only exact divisions are taken, so the decoder
// is never asked to resample.
QSize ReducedDecodeSize(const QSize& picture, int maxW, int maxH)
{
    const QSize wanted = FittedThumbSize(picture, maxW, maxH);
    for (const int denominator : std::array{8, 4, 2}) {
        if (picture.width() % denominator != 0 || picture.height() % denominator != 0) {
            continue;
        }
        const QSize reduced = picture / denominator;
        if (FittedThumbSize(reduced, maxW, maxH) == wanted) {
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

ThumbnailBitmap MakeThumbnailBitmap(const QString& path, int maxW, int maxH, DecodeScale scale)
{
    QFile file;
    QByteArray format;
    if (const std::optional<PictureOutcome> refused = OpenPicture(path, file, format)) {
        return {{}, *refused};
    }
    if (format == kPng) {
        PngThumbnail png = DecodePngThumbnail(file, maxW, maxH);
        return {std::move(png.Bitmap), png.Outcome};
    }
    QImageReader reader(&file, format);
    if (!reader.canRead()) {
        return {{}, PictureOutcome::Undecodable};
    }
    if (const std::optional<PictureOutcome> refused = PrepareReader(reader, format)) {
        return {{}, *refused};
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
        return {{}, PictureOutcome::Undecodable};
    }
    const QSize fitted = FittedThumbSize(full.isValid() ? full : picture.size(), maxW, maxH);
    QImage small = NewBitmap24(fitted.width(), fitted.height());
    if (small.isNull()) {
        return {{}, PictureOutcome::Undecodable};
    }
    MakeThumbNail(picture, small);
    return {small, PictureOutcome::Made};
}

StoredThumbnail MakeStoredThumbnail(const QString& path, int maxW, int maxH, DecodeScale scale)
{
    const ThumbnailBitmap small = MakeThumbnailBitmap(path, maxW, maxH, scale);
    if (small.Bitmap.isNull()) {
        return {{}, {}, small.Outcome};
    }
    StoredThumbnail thumbnail;
    QBuffer buffer(&thumbnail.Jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!small.Bitmap.save(&buffer, "JPEG", kJpegQuality)) {
        return {{}, {}, PictureOutcome::Undecodable};
    }
    thumbnail.Size = small.Bitmap.size();
    thumbnail.Outcome = PictureOutcome::Made;
    return thumbnail;
}

} // namespace ZOVed
