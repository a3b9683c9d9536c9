// The costliest JPEG the bounds admit, and one byte more of its comments that they refuse. The
// PNG bounds, as the thumbnail maker applies them to what the chunk walk reads: a file whose
// chunk claims more bytes than the file holds is refused, whatever the chunk; the pixel and the
// row bounds admit an 8K screen in 8-bit colour with alpha and nothing a column or a row beyond
// it; and a layout whose rows were never worked out is refused on its own.
#include <QBuffer>
#include <QTest>

#include "JpegBombs.h"
#include "PngBombs.h"
#include "ZOVed/Thumbs/JpegLayout.h"
#include "ZOVed/Thumbs/PictureBounds.h"

using namespace ZOVed;
using namespace ZOVed::TestPictures;

namespace {

bool Allowed(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<PngLayout> layout = ReadPngLayout(buffer, PictureBounds::kPngLimits);
    return layout && PictureBounds::PngAllowed(*layout);
}

std::optional<JpegLayout> WalkJpeg(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadJpegLayout(buffer);
}

// Rows of 8-bit colour and alpha, each after its filter byte.
qint64 RgbaRowBytes(qint64 width, qint64 height)
{
    return height * (1 + width * 4);
}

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

    void AChunkPastTheEndOfTheFileRefusesIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("allowed");
        for (const NamedPng& png : OneChunkClaimingPngs(0)) {
            QTest::newRow(png.name + ", as long as its data") << png.bytes << true;
        }
        for (const NamedPng& png : OneChunkClaimingPngs(0x7FFFFFFF)) {
            QTest::newRow(png.name + ", claims 2^31 - 1 bytes") << png.bytes << false;
        }
        QTest::newRow("tEXt before the pixels, claims 2^30 bytes")
            << OneChunkClaimingPng("tEXt", ChunksAt::BeforePixels, 0x40000000) << false;
        const QByteArray whole = OneChunkClaimingPng("tEXt", ChunksAt::AfterPixels, 0);
        QTest::newRow("cut inside its text") << whole.left(whole.size() - 20) << false;
    }
    void AChunkPastTheEndOfTheFileRefusesIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, allowed);
        QCOMPARE(Allowed(bytes), allowed);
    }

    void PixelsAndRowsAtTheBoundsAndPastThem_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<qint64>("rowBytes");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("8K screen in colour and alpha") << 8192 << 4096 << RgbaRowBytes(8192, 4096) << true;
        QTest::newRow("a column more") << 8193 << 4096 << RgbaRowBytes(8193, 4096) << false;
        QTest::newRow("a row more") << 8192 << 4097 << RgbaRowBytes(8192, 4097) << false;
        QTest::newRow("rows a byte past their bound") << 8192 << 4096 << RgbaRowBytes(8192, 4096) + 1 << false;
        QTest::newRow("8K screen in 16-bit colour and alpha") << 8192 << 4096 << qint64{4096} * (1 + 8192 * 8)
                                                              << false;
        QTest::newRow("rows never worked out") << 8192 << 4096 << qint64{0} << false;
    }
    void PixelsAndRowsAtTheBoundsAndPastThem()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(qint64, rowBytes);
        QFETCH(bool, allowed);
        PngLayout layout;
        layout.Width = width;
        layout.Height = height;
        layout.RowBytes = rowBytes;
        layout.InflatedBytes = rowBytes;
        layout.Chunks = 1;
        QCOMPARE(PictureBounds::PngAllowed(layout), allowed);
    }

    // The walk itself works the 8K screen's rows out to exactly the bound.
    void AnRgbaPictureOfThe8kScreenIsWithinTheBounds()
    {
        QVERIFY(Allowed(ZeroPng(QSize(8192, 4096), PngPixels::Rgba8)));
    }
};

QTEST_MAIN(PictureBoundsTest)
#include "PictureBoundsTest.moc"
