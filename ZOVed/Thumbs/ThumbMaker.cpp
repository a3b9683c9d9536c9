#include "ZOVed/Thumbs/ThumbMaker.h"

#include "ZOVed/Thumbs/ThumbImage.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <array>

namespace ZOVed {

namespace {

constexpr int kJpegQuality = 80;

void PrepareReader(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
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
    QImageReader reader(path);
    PrepareReader(reader);
    return reader.canRead();
}

QImage MakeThumbnailBitmap(const QString& path, int maxW, int maxH, DecodeScale scale)
{
    if (path.isEmpty()) {
        return {};
    }
    QImageReader reader(path);
    PrepareReader(reader);
    if (!reader.canRead()) {
        return {};
    }
    const QSize full = reader.size();
    if (scale == DecodeScale::Reduced && full.isValid() && reader.format() == "jpeg") {
        const QSize reduced = ReducedDecodeSize(full, maxW, maxH);
        if (reduced != full) {
            reader.setScaledSize(reduced);
        }
    }
    QImage picture;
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
