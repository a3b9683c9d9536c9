// The PNG chunk walk: the size and the inflated size of the rows that a PNG's header gives
// (interlaced or not, worked out only for headers within the pixel bound), how much its pixel
// data and its text inflate to, stopping once past the bound (and not starting when the rows
// alone are past theirs), how many chunks it holds up to the bound, and the bytes the library
// would refuse before inflating any.
#include <QBuffer>
#include <QTest>
#include <QtEndian>

#include "PngBombs.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/PngLayout.h"

using namespace ZOVed;
using namespace ZOVed::TestPictures;

namespace {

constexpr qint64 kMostPixels = qint64{1} << 25;
constexpr qint64 kMostRows = 1'000'000;
constexpr qint64 kMostText = 1'000'000;
constexpr qint64 kMostChunks = 1'000;

std::optional<PngLayout> Walk(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadPngLayout(buffer, {kMostPixels, kMostRows, kMostText, kMostChunks});
}

// A signature and a header chunk (with no valid CRC, which the walk does not read) and nothing
// after them.
QByteArray HeaderOnly(int width, int height, int depth, int colourType, int interlace)
{
    QByteArray header(8 + 8 + 13 + 4, '\0');
    header.replace(0, 16, QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16));
    qToBigEndian(static_cast<quint32>(width), header.data() + 16);
    qToBigEndian(static_cast<quint32>(height), header.data() + 20);
    header[24] = static_cast<char>(depth);
    header[25] = static_cast<char>(colourType);
    header[28] = static_cast<char>(interlace);
    return header;
}

} // namespace

class PngLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void RowsOfAPictureQtWrites()
    {
        const auto layout = Walk(Encoded(PhotoLike(QSize(640, 480), 2), "PNG"));
        QVERIFY(layout);
        QCOMPARE(QSize(layout->Width, layout->Height), QSize(640, 480));
        // Colour without alpha, 8 bits a channel: a filter byte and 3 bytes a pixel per row.
        QCOMPARE(layout->RowBytes, qint64{480} * (1 + 640 * 3));
        QCOMPARE(layout->InflatedBytes, layout->RowBytes);
        QCOMPARE(layout->TextBytes, qint64{0});
    }

    void RowBytesByDepthAndInterlacing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("rowBytes");
        QTest::newRow("grey 8-bit 9 square") << HeaderOnly(9, 9, 8, 0, 0) << qint64{9 * 10};
        // The seven passes hold 2x2, 1x2, 3x1, 2x3, 5x2, 4x5 and 9x4 pixels, each row after its
        // filter byte.
        QTest::newRow("grey 8-bit 9 square, interlaced") << HeaderOnly(9, 9, 8, 0, 1) << qint64{100};
        QTest::newRow("1-bit 9 wide") << HeaderOnly(9, 3, 1, 0, 0) << qint64{3 * 3};
        QTest::newRow("16-bit colour and alpha") << HeaderOnly(5, 2, 16, 6, 0) << qint64{2 * (1 + 40)};
        QTest::newRow("4-bit palette, 1 pixel interlaced") << HeaderOnly(1, 1, 4, 3, 1) << qint64{2};
    }
    void RowBytesByDepthAndInterlacing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, rowBytes);
        const auto layout = Walk(bytes);
        QVERIFY(layout);
        QCOMPARE(layout->RowBytes, rowBytes);
        QCOMPARE(layout->InflatedBytes, qint64{0});
    }

    void InflatingStopsPastTheBound()
    {
        const auto trailing = Walk(TrailingZerosPng(64 * 1024));
        QVERIFY(trailing);
        QCOMPARE(trailing->RowBytes, qint64{2});
        QVERIFY(trailing->InflatedBytes > trailing->RowBytes);
        QVERIFY(trailing->InflatedBytes <= trailing->RowBytes + 64 * 1024);

        // Rows past their bound are not inflated at all, however many bytes they take.
        const auto manyRows = Walk(ZeroPng(QSize(4096, 2048), PngPixels::Grey1));
        QVERIFY(manyRows);
        QCOMPARE(manyRows->RowBytes, qint64{2048} * (1 + 512));
        QCOMPARE(manyRows->InflatedBytes, qint64{0});

        const auto texts = Walk(CompressedTextPng(2, 400'000));
        QVERIFY(texts);
        QCOMPARE(texts->TextBytes, qint64{800'000});
        QCOMPARE(texts->InflatedBytes, qint64{2});
        const auto tooMuchText = Walk(CompressedTextPng(10, 400'000));
        QVERIFY(tooMuchText);
        QVERIFY(tooMuchText->TextBytes > kMostText);
        QVERIFY(tooMuchText->TextBytes <= kMostText + 64 * 1024 + 1);
    }

    // Sides of 2^31 - 1 would take past 2^64 bytes of rows; nothing is worked out from them.
    void HeadersPastThePixelBoundAreNotWorkedOut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        constexpr int kSide = 0x7FFFFFFF;
        QTest::newRow("8-bit colour and alpha") << HeaderOnly(kSide, kSide, 8, 6, 0);
        QTest::newRow("16-bit colour and alpha") << HeaderOnly(kSide, kSide, 16, 6, 0);
        QTest::newRow("16-bit colour and alpha, interlaced") << HeaderOnly(kSide, kSide, 16, 6, 1);
        QTest::newRow("one pixel past the bound") << HeaderOnly(1 << 13, (1 << 12) + 1, 1, 0, 0);
    }
    void HeadersPastThePixelBoundAreNotWorkedOut()
    {
        QFETCH(QByteArray, bytes);
        const auto layout = Walk(bytes + ZeroPng(QSize(1, 1), PngPixels::Grey1).mid(33));
        QVERIFY(layout);
        QVERIFY(qint64{layout->Width} * layout->Height > kMostPixels);
        QCOMPARE(layout->RowBytes, qint64{0});
        QCOMPARE(layout->InflatedBytes, qint64{0});
        QCOMPARE(layout->Chunks, qint64{0});
    }

    void ChunksAreCountedUpToTheBound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("chunks");
        QTest::addColumn<qint64>("inflated");
        const qint64 pixels = 16 * 17;
        // The small chunks and the one of pixel data.
        QTest::newRow("within, before the pixels")
            << ManyChunksPng(kMostChunks - 1, SmallChunk::Private, ChunksAt::BeforePixels) << kMostChunks << pixels;
        QTest::newRow("within, texts after the pixels")
            << ManyChunksPng(kMostChunks - 1, SmallChunk::Text, ChunksAt::AfterPixels) << kMostChunks << pixels;
        QTest::newRow("past, before the pixels")
            << ManyChunksPng(kMostChunks, SmallChunk::Private, ChunksAt::BeforePixels) << kMostChunks + 1 << qint64{0};
        QTest::newRow("past, after the pixels")
            << ManyChunksPng(5 * kMostChunks, SmallChunk::Private, ChunksAt::AfterPixels) << kMostChunks + 1
            << pixels;
        QTest::newRow("past, texts after the pixels")
            << ManyChunksPng(kMostChunks, SmallChunk::Text, ChunksAt::AfterPixels) << kMostChunks + 1 << pixels;
    }
    void ChunksAreCountedUpToTheBound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, chunks);
        QFETCH(qint64, inflated);
        const auto layout = Walk(bytes);
        QVERIFY(layout);
        QCOMPARE(layout->Chunks, chunks);
        QCOMPARE(layout->InflatedBytes, inflated);
    }

    void RefusedAsTheLibraryWould_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray png = Encoded(Flat(QSize(4, 4), Qt::red), "PNG");
        QTest::newRow("no signature") << png.mid(1);
        QTest::newRow("cut inside the header") << png.left(20);
        QTest::newRow("first chunk no header") << png.left(8) + png.mid(33);
        QTest::newRow("zero width") << HeaderOnly(0, 4, 8, 0, 0);
        QTest::newRow("colour with 4 bits") << HeaderOnly(4, 4, 4, 2, 0);
        QTest::newRow("palette of 16 bits") << HeaderOnly(4, 4, 16, 3, 0);
        QTest::newRow("unknown interlacing") << HeaderOnly(4, 4, 8, 0, 2);
    }
    void RefusedAsTheLibraryWould()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!Walk(bytes));
    }
};

QTEST_MAIN(PngLayoutTest)
#include "PngLayoutTest.moc"
