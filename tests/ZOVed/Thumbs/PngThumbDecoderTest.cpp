// The PNG thumbnail decoder: hostile PNGs stay within the decoder's own limits, each row bounding
// what the decoder held at once as well as whether a thumbnail came out; every kind of PNG
// (palette, grey at every depth, 16-bit, interlaced, transparent) shrinks to the thumbnail Qt's
// own decoding gives, within one level a channel; pixels that a transparent key hides keep their
// own colour, as the file stores it; and libspng's errors count as refusals only where its limits
// stopped it.
#include <QBuffer>
#include <QPainter>
#include <QTest>

#include "PngBombs.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/PngThumbDecoder.h"
#include "ZOVed/Thumbs/SpngContext.h"
#include "ZOVed/Thumbs/SpngErrors.h"
#include "ZOVed/Thumbs/ThumbImage.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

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

// The picture with a block in the middle painted `key`, the colour a transparent key names.
QImage WithKeyedBlock(QImage picture, const QColor& key)
{
    const QSize size = picture.size();
    QPainter(&picture).fillRect(QRect(QPoint(size.width() / 4, size.height() / 4), size / 2), key);
    return picture;
}

// The alpha that libspng gives the pixel when it applies the picture's transparency.
int AppliedAlphaAt(const QByteArray& png, const QPoint& at)
{
    const SpngContext context(spng_ctx_new(0));
    std::size_t size = 0;
    if (spng_set_png_buffer(context.get(), png.constData(), static_cast<std::size_t>(png.size())) != SPNG_OK ||
        spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size) != SPNG_OK) {
        return -1;
    }
    spng_ihdr header{};
    std::vector<uchar> pixels(size);
    if (spng_decode_image(context.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != SPNG_OK ||
        spng_get_ihdr(context.get(), &header) != SPNG_OK) {
        return -1;
    }
    return pixels[(static_cast<std::size_t>(at.y()) * header.width + static_cast<std::size_t>(at.x())) * 4 + 3];
}

// The thumbnail of a picture, shrunk with the box filter.
QImage ThumbnailOf(const QImage& picture)
{
    const QSize fitted = FittedThumbSize(picture.size(), kSide, kSide);
    QImage thumbnail = NewBitmap24(fitted.width(), fitted.height());
    MakeThumbNail(picture, thumbnail);
    return thumbnail;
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
        // A compressed text is inflated into a buffer that doubles: it may reach the bound
        // itself, and no byte past it.
        QTest::newRow("kept chunks: a text inflated to 16 MiB") << CompressedTextPng(1, 16 * kMiB) << made
                                                                << 17 * kMiB;
        QTest::newRow("kept chunks: a text inflated to 16 MiB and a byte")
            << CompressedTextPng(1, 16 * kMiB + 1) << refused << 17 * kMiB;
        // Rows of the widest picture the side bound admits, and one the bound refuses from its
        // header, each after nearly all the kept text the decoder takes: what it holds stays
        // that text and two rows.
        QTest::newRow("999 texts of 16 KiB, then the pixel bound at the side bound")
            << CompressedTextPng(999, 16 * 1024, {QSize(65536, 512)}) << made << 17 * kMiB;
        QTest::newRow("999 texts of 16 KiB, then one row of 2^25 pixels")
            << CompressedTextPng(999, 16 * 1024, {QSize(1 << 25, 1)}) << refused << kMiB;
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
        const QImage expected = ThumbnailOf(qts);
        const PngThumbnail decoded = Decode(bytes);
        QCOMPARE(decoded.Outcome, PictureOutcome::Made);
        QCOMPARE(decoded.Bitmap.size(), expected.size());
        QCOMPARE(decoded.Bitmap.format(), QImage::Format_BGR888);
        const int difference = LargestDifference(decoded.Bitmap, expected);
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("a channel differs by %1").arg(difference)));
    }

    // A tRNS chunk names one grey level or one colour that is to be transparent. The thumbnail
    // drops transparency, so those pixels keep their colour, as the file stores it: the reference
    // is the file's own samples, since Qt's decoding shows them black, or for 16-bit colour in the
    // wrong channels.
    void PixelsOfTheTransparentKeyKeepTheirColour_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("colours");
        QTest::addColumn<QColor>("key");
        const QColor grey(128, 128, 128);
        const QColor colour(128, 64, 32);
        struct Keyed {
            const char* name;
            PngColourType type;
            int depth;
            QColor key;
            QByteArray trns;  // the key's samples, 16 bits each
        };
        const Keyed keyed[]{
            {"grey, 8 bits", Grey, 8, grey, QByteArray("\0\x80", 2)},
            {"grey, 16 bits", Grey, 16, grey, QByteArray("\x80\x80", 2)},
            {"colour, 8 bits", Colour, 8, colour, QByteArray("\0\x80\0\x40\0\x20", 6)},
            {"colour, 16 bits", Colour, 16, colour, QByteArray("\x80\x80\x40\x40\x20\x20", 6)},
        };
        for (const QSize& size : {QSize(300, 200), QSize(60, 40)}) {
            for (const Keyed& k : keyed) {
                const QImage picture = WithKeyedBlock(PhotoLike(size, 8), k.key);
                const PngHeader header{size, k.depth, k.type};
                QTest::addRow("%dx%d %s", size.width(), size.height(), k.name)
                    << WrittenPng(picture, header, PngChunk("tRNS", k.trns)) << WrittenPngColours(picture, header)
                    << k.key;
            }
        }
    }
    void PixelsOfTheTransparentKeyKeepTheirColour()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, colours);
        QFETCH(QColor, key);
        const QPoint middle(colours.width() / 2, colours.height() / 2);
        // The key is hit: where transparency is applied, the block is transparent.
        QCOMPARE(AppliedAlphaAt(bytes, middle), 0);
        QCOMPARE(colours.pixelColor(middle), key);

        const PngThumbnail decoded = Decode(bytes);
        QCOMPARE(decoded.Outcome, PictureOutcome::Made);
        const QImage expected = ThumbnailOf(colours);
        QCOMPARE(decoded.Bitmap.size(), expected.size());
        const int difference = LargestDifference(decoded.Bitmap, expected);
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("a channel differs by %1").arg(difference)));
        const QColor kept = decoded.Bitmap.pixelColor(middle * decoded.Bitmap.width() / colours.width());
        QVERIFY2(qAbs(kept.red() - key.red()) <= 1 && qAbs(kept.green() - key.green()) <= 1 &&
                     qAbs(kept.blue() - key.blue()) <= 1,
                 qPrintable(QStringLiteral("the key's pixels show as %1").arg(kept.name())));
    }

    // The end of the image is a success only inside the row loop, where the rows have been
    // decoded; anywhere else it would give a thumbnail without a bitmap.
    void OnlyTheDecodersLimitsRefuseAPicture_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<PictureOutcome>("outcome");
        QTest::newRow("chunk limits") << int{SPNG_ECHUNK_LIMITS} << PictureOutcome::Refused;
        QTest::newRow("width limit") << int{SPNG_EUSER_WIDTH} << PictureOutcome::Refused;
        QTest::newRow("height limit") << int{SPNG_EUSER_HEIGHT} << PictureOutcome::Refused;
        QTest::newRow("end of the image") << int{SPNG_EOI} << PictureOutcome::Undecodable;
        QTest::newRow("broken pixel data") << int{SPNG_EIDAT_STREAM} << PictureOutcome::Undecodable;
        QTest::newRow("out of memory") << int{SPNG_EMEM} << PictureOutcome::Undecodable;
    }
    void OnlyTheDecodersLimitsRefuseAPicture()
    {
        QFETCH(int, error);
        QFETCH(PictureOutcome, outcome);
        QCOMPARE(OutcomeOfSpngError(error), outcome);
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
