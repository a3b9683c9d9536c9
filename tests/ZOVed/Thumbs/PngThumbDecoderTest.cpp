// The PNG thumbnail decoder: hostile PNGs stay within the decoder's own limits, each row bounding
// what the decoder held at once as well as whether a thumbnail came out, and every kind of PNG
// (palette, grey at every depth, 16-bit, interlaced, transparent) shrinks to the thumbnail Qt's
// own decoding gives, within one level a channel.
#include <QBuffer>
#include <QTest>

#include "PngBombs.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/PngThumbDecoder.h"
#include "ZOVed/Thumbs/ThumbImage.h"

#include <algorithm>
#include <cstdlib>

using namespace ZOVed;
using namespace ZOVed::TestPictures;

Q_DECLARE_METATYPE(ZOVed::PictureOutcome)

namespace {

constexpr int kSide = 255;
constexpr qint64 kMiB = 1 << 20;

PngThumbnail Decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return DecodePngThumbnail(buffer, kSide, kSide);
}

// A picture whose alpha runs through every level, fully transparent pixels included.
QImage SeeThrough(const QSize& size, int seed)
{
    QImage picture = PhotoLike(size, seed).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            pixel[x] = qRgba(qRed(pixel[x]), qGreen(pixel[x]), qBlue(pixel[x]), (x * 7 + y * 3) % 256);
        }
    }
    return picture;
}

// The largest difference of one channel between two 24-bit bitmaps of one size.
int LargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int i = 0; i < a.width() * 3; ++i) {
            largest = std::max(largest, std::abs(p[i] - q[i]));
        }
    }
    return largest;
}

} // namespace

class PngThumbDecoderTest : public QObject {
    Q_OBJECT
private slots:
    // Each row names the limit it leans on; without that limit its outcome or the decoder's peak
    // would differ.
    void HostilePngsStayWithinTheDecodersLimits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<PictureOutcome>("outcome");
        QTest::addColumn<qint64>("mostPeak");
        const auto refused = PictureOutcome::Refused;
        const auto made = PictureOutcome::Made;
        for (const NamedPng& png : OneChunkClaimingPngs(0x7FFFFFFF)) {
            // Before the pixels the kept-chunk bound refuses it before anything is allocated for
            // it, but for compressed text, which is inflated (within the same bound) until its
            // stream ends, then read past until the file ends; after the pixels nothing is read.
            const PictureOutcome outcome = !png.name.contains("before") ? made
                                         : png.name.startsWith("zTXt") ? PictureOutcome::Undecodable
                                                                       : refused;
            QTest::newRow(png.name + ", claims 2^31 - 1 bytes") << png.bytes << outcome << kMiB;
        }
        QTest::newRow("tEXt before the pixels, claims 2^30 bytes")
            << OneChunkClaimingPng("tEXt", ChunksAt::BeforePixels, 0x40000000) << refused << kMiB;
        QTest::newRow("kept chunks: 4 texts of 6 MB of zeros") << CompressedTextPng(4, 6'000'000) << refused
                                                               << 17 * kMiB;
        QTest::newRow("kept chunks: 20 MB of EXIF before the pixels") << ExifPng(20'000'000, ChunksAt::BeforePixels)
                                                                      << refused << kMiB;
        QTest::newRow("60 MB of EXIF after the pixels, not read") << ExifPng(60'000'000, ChunksAt::AfterPixels) << made
                                                                  << kMiB;
        QTest::newRow("kept chunks counted: a million empty private chunks")
            << ManyChunksPng(1'000'000, SmallChunk::Private, ChunksAt::BeforePixels) << refused << kMiB;
        QTest::newRow("kept chunks counted: 70000 texts")
            << ManyChunksPng(70'000, SmallChunk::Text, ChunksAt::BeforePixels) << refused << kMiB;
        QTest::newRow("1 x 1, 1 GiB of compressed zeros, inflated only for its row") << TrailingZerosPng(1'100'000)
                                                                                    << made << kMiB;
        QTest::newRow("600 frames after the pixels, not read") << AnimatedPng(600) << made << kMiB;
        QTest::newRow("image limits: 2^31 - 1 square") << PngFile({QSize(0x7FFFFFFF, 0x7FFFFFFF)}, {}) << refused
                                                       << kMiB;
        QTest::newRow("pixel bound: 8192 square, 1 bit") << ZeroPng({QSize(8192, 8192), 1, Grey}) << refused << kMiB;
    }
    void HostilePngsStayWithinTheDecodersLimits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(PictureOutcome, outcome);
        QFETCH(qint64, mostPeak);
        const PngThumbnail decoded = Decode(bytes);
        QCOMPARE(decoded.Outcome, outcome);
        QCOMPARE(decoded.Bitmap.isNull(), outcome != PictureOutcome::Made);
        QVERIFY2(static_cast<qint64>(decoded.PeakDecoderBytes) <= mostPeak,
                 qPrintable(QStringLiteral("the decoder held %1 bytes").arg(decoded.PeakDecoderBytes)));
    }

    void ThumbnailsMatchQtsDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QImage photo = PhotoLike(QSize(300, 200), 4);
        const QImage small = PhotoLike(QSize(60, 40), 5);
        for (const QImage& picture : {photo, small}) {
            const QByteArray size = QByteArray::number(picture.width()) + "x" + QByteArray::number(picture.height());
            const QImage seeThrough = SeeThrough(picture.size(), 6);
            const QSize at = picture.size();
            QTest::newRow(size + " colour") << Encoded(picture, "PNG");
            QTest::newRow(size + " half-transparent colour") << Encoded(seeThrough, "PNG");
            QTest::newRow(size + " palette") << Encoded(picture.convertToFormat(QImage::Format_Indexed8), "PNG");
            QTest::newRow(size + " palette with transparency")
                << Encoded(seeThrough.convertToFormat(QImage::Format_Indexed8), "PNG");
            for (const int depth : {1, 2, 4, 8, 16}) {
                QTest::newRow(size + " grey, " + QByteArray::number(depth) + " bits")
                    << WrittenPng(picture, {at, depth, Grey});
            }
            QTest::newRow(size + " grey with a transparent level")
                << WrittenPng(picture, {at, 8, Grey}, PngChunk("tRNS", QByteArray("\0\x80", 2)));
            QTest::newRow(size + " colour with a transparent colour")
                << WrittenPng(picture, {at, 8, Colour}, PngChunk("tRNS", QByteArray("\0\x80\0\x80\0\x80", 6)));
            QTest::newRow(size + " grey and alpha, 16 bits") << WrittenPng(seeThrough, {at, 16, GreyAlpha});
            QTest::newRow(size + " colour and alpha, 16 bits") << WrittenPng(seeThrough, {at, 16, ColourAlpha});
            QTest::newRow(size + " colour, interlaced") << WrittenPng(picture, {at, 8, Colour, true});
            QTest::newRow(size + " half-transparent, interlaced") << WrittenPng(seeThrough, {at, 8, ColourAlpha, true});
            QTest::newRow(size + " grey, 2 bits, interlaced") << WrittenPng(picture, {at, 2, Grey, true});
        }
    }
    void ThumbnailsMatchQtsDecoding()
    {
        QFETCH(QByteArray, bytes);
        const QImage qts = QImage::fromData(bytes, "PNG");
        QVERIFY(!qts.isNull());
        const QSize fitted = FittedThumbSize(qts.size(), kSide, kSide);
        QImage expected = NewBitmap24(fitted.width(), fitted.height());
        MakeThumbNail(qts, expected);
        const PngThumbnail decoded = Decode(bytes);
        QCOMPARE(decoded.Outcome, PictureOutcome::Made);
        QCOMPARE(decoded.Bitmap.size(), expected.size());
        QCOMPARE(decoded.Bitmap.format(), QImage::Format_BGR888);
        const int difference = LargestDifference(decoded.Bitmap, expected);
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("a channel differs by %1").arg(difference)));
    }

    void APngCutShortGivesNoThumbnail()
    {
        const QByteArray whole = Encoded(PhotoLike(QSize(300, 200), 7), "PNG");
        QCOMPARE(Decode(whole.left(whole.size() / 2)).Outcome, PictureOutcome::Undecodable);
        QCOMPARE(Decode(whole.left(40)).Outcome, PictureOutcome::Undecodable);
    }
};

QTEST_MAIN(PngThumbDecoderTest)
#include "PngThumbDecoderTest.moc"
