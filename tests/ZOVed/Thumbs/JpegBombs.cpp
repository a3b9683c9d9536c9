#include "JpegBombs.h"

#include "TestPictures.h"

#include <QImage>

#include <algorithm>

namespace ZOVed::TestPictures {

namespace {

// Qt's writer puts no restart markers and no thumbnails into a JPEG, so outside the marker
// segments a 0xFF byte is always followed by 0x00: a marker's two bytes are found by search.
qsizetype FindMarker(const QByteArray& jpeg, char code, qsizetype from = 0)
{
    return jpeg.indexOf(QByteArray("\xFF", 1) + code, from);
}

void PutBigEndian16(QByteArray& bytes, qsizetype at, int value)
{
    bytes[at] = static_cast<char>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// A comment segment of `bytes` zeros.
QByteArray Comment(int bytes)
{
    QByteArray segment("\xFF\xFE\0\0", 4);
    PutBigEndian16(segment, 2, bytes + 2);
    return segment + QByteArray(bytes, '\0');
}

QByteArray ClaimedJpeg(const QSize& size, bool progressive, bool grey, int commentBytes)
{
    const QImage small = Flat(QSize(16, 16), QColor(90, 120, 150));
    QByteArray jpeg = JpegBytes(grey ? small.convertToFormat(QImage::Format_Grayscale8) : small, progressive, 50);
    // Start of frame: marker, length (2), precision (1), height (2), width (2).
    const qsizetype frame = FindMarker(jpeg, progressive ? '\xC2' : '\xC0');
    if (frame < 0) {
        return {};
    }
    PutBigEndian16(jpeg, frame + 5, size.height());
    PutBigEndian16(jpeg, frame + 7, size.width());
    // Comment segments of zeros right after the start of image, each as long as a segment may be.
    QByteArray comments;
    for (int left = commentBytes; left > 0;) {
        const int length = std::min(left, kMostSegmentDataBytes);
        comments += Comment(length);
        left -= length;
    }
    return jpeg.insert(2, comments);
}

} // namespace

QByteArray ClaimedSizeJpeg(int side, bool progressive, bool grey, int commentBytes)
{
    return ClaimedJpeg(QSize(side, side), progressive, grey, commentBytes);
}

QByteArray FullColourClaimedSizeJpeg(const QSize& size, int commentBytes)
{
    QByteArray jpeg = ClaimedJpeg(size, true, false, commentBytes);
    // Start of frame: marker, length (2), precision (1), height (2), width (2), count (1), then
    // each component's id and sampling factors; the luma's are the only ones above 1 x 1.
    const qsizetype frame = FindMarker(jpeg, '\xC2');
    if (frame < 0) {
        return {};
    }
    jpeg[frame + 11] = '\x11';
    return jpeg;
}

QByteArray RepeatedScanJpeg(const QSize& size, int copies)
{
    const QByteArray jpeg = JpegBytes(Flat(size, QColor(90, 120, 150)), true, 90);
    const qsizetype end = FindMarker(jpeg, '\xD9');
    qsizetype lastScan = -1;
    for (qsizetype at = FindMarker(jpeg, '\xDA'); at >= 0 && at < end; at = FindMarker(jpeg, '\xDA', at + 2)) {
        lastScan = at;
    }
    if (lastScan < 0 || end < 0) {
        return {};
    }
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    return jpeg.left(lastScan) + scan.repeated(copies) + jpeg.mid(end);
}

QByteArray ManyCommentsJpeg(int count, int commentBytes)
{
    QByteArray jpeg = JpegBytes(Flat(QSize(16, 16), QColor(90, 120, 150)), false);
    return jpeg.insert(2, Comment(commentBytes).repeated(count));
}

} // namespace ZOVed::TestPictures
