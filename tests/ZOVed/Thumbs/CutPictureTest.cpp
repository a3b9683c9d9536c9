// A thumbnail depends on the file's bytes only. A picture cut short (BMPs of every kind of pixel
// data, a JPEG, a PNG) gets the same thumbnail, or none, whether it is the first picture the
// process decodes or comes after a whole picture of the same size, whose freed memory the
// allocator hands out again; the thumbnail threads decode one picture after another.
#include <malloc.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "BmpBombs.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/ThumbMaker.h"

using namespace ZOVed;
using namespace ZOVed::TestPictures;

namespace {

const QSize kSize(1000, 1000);
// Pixel data the cut BMPs keep: less than a row of any of them.
constexpr qint64 kKeptPixelBytes = 100;
// glibc's own settings, which a case sets back.
constexpr int kDefaultMmapThreshold = 128 * 1024;
constexpr int kDefaultTrimThreshold = 128 * 1024;

// Every block the allocator hands out starts as zeros, as memory fresh from the system does: the
// process before it has decoded any picture.
class FreshMemory {
public:
    FreshMemory() { mallopt(M_PERTURB, 0xFF); }  // blocks are handed out filled with its complement
    ~FreshMemory() { mallopt(M_PERTURB, 0); }
    FreshMemory(const FreshMemory&) = delete;
    FreshMemory& operator=(const FreshMemory&) = delete;
};

// Blocks of up to 32 MiB (the most glibc allows) come from the heap and stay there once freed, to
// serve the next allocations as they are: the process once it has decoded large pictures, after
// which glibc raises its bound for taking a block straight from the system.
class ReusedMemory {
public:
    ReusedMemory()
    {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    }
    ~ReusedMemory()
    {
        mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
    }
    ReusedMemory(const ReusedMemory&) = delete;
    ReusedMemory& operator=(const ReusedMemory&) = delete;
};

// As the thumbnail threads make it.
QImage Thumbnail(const QString& path)
{
    return MakeThumbnailBitmap(path, 255, 255, DecodeScale::Reduced).Bitmap;
}

} // namespace

class CutPictureTest : public QObject {
    Q_OBJECT
private slots:
    void ACutPictureShowsNothingButItsOwnBytes_data()
    {
        QTest::addColumn<QByteArray>("cut");
        QTest::newRow("24-bit BMP, 154 bytes") << CutBmp(kSize, BmpPixels::Rgb24, kKeptPixelBytes);
        QTest::newRow("32-bit BMP") << CutBmp(kSize, BmpPixels::Rgb32, kKeptPixelBytes);
        QTest::newRow("8-bit BMP") << CutBmp(kSize, BmpPixels::Indexed8, kKeptPixelBytes);
        QTest::newRow("8-bit BMP, old header") << CutBmp(kSize, BmpPixels::Indexed8Os2, kKeptPixelBytes);
        QTest::newRow("16-bit BMP of bit fields") << CutBmp(kSize, BmpPixels::Bitfields16, kKeptPixelBytes);
        QTest::newRow("RLE8 BMP, no end mark") << CutBmp(kSize, BmpPixels::Rle8, kKeptPixelBytes);
        QTest::newRow("RLE4 BMP, no end mark") << CutBmp(kSize, BmpPixels::Rle4, kKeptPixelBytes);
        // The decoder reads the rows from the end of the colour table or from the offset the header
        // gives, whichever lies further.
        QTest::newRow("8-bit BMP whose offset points into its colour table, a byte short")
            << WithPixelDataOffset(WholeBmp(kSize, BmpPixels::Indexed8), kColourTableAt).chopped(1);
        QTest::newRow("24-bit BMP whose offset passes over 1000 bytes, a byte short")
            << WithGapBeforePixelData(WholeBmp(kSize, BmpPixels::Rgb24), 1000).chopped(1);
        const QImage photo = PhotoLike(kSize, 2);
        const QByteArray jpeg = JpegBytes(photo, false);
        QTest::newRow("JPEG cut in half") << jpeg.left(jpeg.size() / 2);
        const QByteArray png = Encoded(photo, "PNG");
        QTest::newRow("PNG cut in half") << png.left(png.size() / 2);
    }
    void ACutPictureShowsNothingButItsOwnBytes()
    {
        QFETCH(QByteArray, cut);
        QTemporaryDir folder;
        const QString whole = WriteFile(folder, QStringLiteral("whole"), Encoded(PhotoLike(kSize, 4), "BMP"));
        const QString cutPath = WriteFile(folder, QStringLiteral("cut"), cut);
        QVERIFY(!whole.isEmpty() && !cutPath.isEmpty());
        QImage alone;
        {
            const FreshMemory fresh;
            alone = Thumbnail(cutPath);
        }
        QImage after;
        {
            const ReusedMemory reused;
            QVERIFY(!Thumbnail(whole).isNull());
            after = Thumbnail(cutPath);
        }
        QCOMPARE(after, alone);
    }
};

QTEST_MAIN(CutPictureTest)
#include "CutPictureTest.moc"
