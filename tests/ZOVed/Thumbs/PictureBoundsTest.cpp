// The costliest JPEG the bounds admit, and one byte more of its comments that they refuse. The
// PNG bounds, as the decoder holds them from the header: exactly 2^25 pixels of 8-bit colour
// with alpha (an 8K screen) get a thumbnail standing or lying, interlaced or not, and so do
// pictures one or two pixels across as long as the side bound, and the whole pixel bound at that
// side, each without the picture ever held whole; a column or a row more, a pixel past the side
// bound, a pixel past the pixel bound, or 16-bit colour with alpha past 2^24 pixels, is refused
// before any pixel is decoded.
#include <QBuffer>
#include <QTest>

#include "JpegBombs.h"
#include "PngBombs.h"
#include "ZOVed/Thumbs/JpegLayout.h"
#include "ZOVed/Thumbs/PictureBounds.h"
#include "ZOVed/Thumbs/PngThumbDecoder.h"

using namespace ZOVed;
using namespace ZOVed::TestPictures;

Q_DECLARE_METATYPE(ZOVed::TestPictures::PngHeader)

namespace {

PngThumbnail Decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return DecodePngThumbnail(buffer, 255, 255);
}

std::optional<JpegLayout> WalkJpeg(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadJpegLayout(buffer);
}

PngHeader Rgba(int width, int height, bool interlaced = false, int depth = 8)
{
    return {QSize(width, height), depth, ColourAlpha, interlaced};
}

// The longest side a PNG may have, and the other side of one that takes the whole pixel bound
// at that side.
constexpr int kSide = 65536;
constexpr int kAcross = 512;

} // namespace

class PictureBoundsTest : public QObject {
    Q_OBJECT
private slots:
    // A progressive 4:4:4 picture of the 8K screen takes all the coefficients the bound allows; with
    // 16 MiB of comments and application data it is admitted, with a byte more it is not.
    void TheCostliestJpegIsAdmittedAndNoByteMore()
    {
        const QSize screen(8192, 4096);
        const auto own = WalkJpeg(FullColourClaimedSizeJpeg(screen, 0));
        QVERIFY(own);
        const qint64 comments = (qint64{16} << 20) - own->MetadataBytes;
        for (const qint64 extra : {0, 1}) {
            const QByteArray jpeg = FullColourClaimedSizeJpeg(screen, static_cast<int>(comments + extra));
            const auto layout = WalkJpeg(jpeg);
            QVERIFY(layout);
            QCOMPARE(layout->CoefficientBytes, qint64{192} << 20);
            QCOMPARE(PictureBounds::JpegAllowed(*layout, jpeg.size()), extra == 0);
        }
    }

    void PicturesAtTheBoundsGetThumbnails_data()
    {
        QTest::addColumn<PngHeader>("header");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("8K screen, lying") << Rgba(8192, 4096) << QSize(255, 127);
        QTest::newRow("8K screen, standing") << Rgba(4096, 8192) << QSize(127, 255);
        QTest::newRow("8K screen, lying, interlaced") << Rgba(8192, 4096, true) << QSize(255, 127);
        QTest::newRow("8K screen, standing, interlaced") << Rgba(4096, 8192, true) << QSize(127, 255);
        QTest::newRow("2^24 pixels of 16-bit colour and alpha") << Rgba(4096, 4096, false, 16) << QSize(255, 255);
        QTest::newRow("one row as long as the side bound") << Rgba(kSide, 1) << QSize(255, 1);
        QTest::newRow("one column as long as the side bound") << Rgba(1, kSide) << QSize(1, 255);
        QTest::newRow("two rows as long as the side bound") << Rgba(kSide, 2) << QSize(255, 1);
        QTest::newRow("two columns as long as the side bound") << Rgba(2, kSide) << QSize(1, 255);
        QTest::newRow("the pixel bound at the side bound, lying") << Rgba(kSide, kAcross) << QSize(255, 1);
        QTest::newRow("the pixel bound at the side bound, standing") << Rgba(kAcross, kSide) << QSize(1, 255);
        QTest::newRow("a long screenshot of a phone's page") << PngHeader{QSize(1290, 20'000), 8, Colour}
                                                             << QSize(16, 255);
    }
    void PicturesAtTheBoundsGetThumbnails()
    {
        QFETCH(PngHeader, header);
        QFETCH(QSize, thumbnail);
        const PngThumbnail decoded = Decode(ZeroPng(header));
        QCOMPARE(decoded.Outcome, PictureOutcome::Made);
        QCOMPARE(decoded.Bitmap.size(), thumbnail);
        // Rows go to the thumbnail one at a time: the decoder holds a few rows, never the picture;
        // yet it holds at least the row it decodes and the one before, which filters refer to.
        const std::size_t row = 1 + static_cast<std::size_t>(PngRowLengths(header).front());
        QVERIFY2(decoded.PeakDecoderBytes >= 2 * row && decoded.PeakDecoderBytes < 2'000'000,
                 qPrintable(QStringLiteral("the decoder held %1 bytes, for rows of %2").arg(decoded.PeakDecoderBytes)
                                .arg(row)));
    }

    // Refused from the header: the pixel data is never reached, so none is written.
    void PicturesPastTheBoundsAreRefused_data()
    {
        QTest::addColumn<PngHeader>("header");
        QTest::newRow("a column more") << Rgba(8193, 4096);
        QTest::newRow("a row more") << Rgba(8192, 4097);
        QTest::newRow("standing, a column more") << Rgba(4097, 8192);
        QTest::newRow("standing, a row more") << Rgba(4096, 8193);
        QTest::newRow("interlaced, a row more") << Rgba(8192, 4097, true);
        QTest::newRow("8K screen in 16-bit colour and alpha") << Rgba(8192, 4096, false, 16);
        QTest::newRow("16-bit colour and alpha, a row past 2^24 pixels") << Rgba(4096, 4097, false, 16);
        QTest::newRow("one row of 2^25 + 1 pixels") << PngHeader{QSize((1 << 25) + 1, 1), 1, Grey};
        QTest::newRow("one row a pixel past the side bound") << Rgba(kSide + 1, 1);
        QTest::newRow("one column a pixel past the side bound") << Rgba(1, kSide + 1);
        QTest::newRow("two rows a pixel past the side bound") << Rgba(kSide + 1, 2);
        QTest::newRow("two columns a pixel past the side bound") << Rgba(2, kSide + 1);
        // 12153 x 2761 = 2^25 + 1: both sides and the bytes of 8-bit grey are within their bounds.
        QTest::newRow("grey, a pixel past the pixel bound") << PngHeader{QSize(12153, 2761), 8, Grey};
    }
    void PicturesPastTheBoundsAreRefused()
    {
        QFETCH(PngHeader, header);
        const PngThumbnail decoded = Decode(PngFile(header, {}));
        QCOMPARE(decoded.Outcome, PictureOutcome::Refused);
        QVERIFY(decoded.Bitmap.isNull());
    }
};

QTEST_MAIN(PictureBoundsTest)
#include "PictureBoundsTest.moc"
