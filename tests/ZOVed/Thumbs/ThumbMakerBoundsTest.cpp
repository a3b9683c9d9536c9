// The thumbnail maker against hostile files: JPEGs that claim far more than they hold, repeat a
// scan, carry too many comments, or pass one bound but not another, PNGs that claim too many
// pixels, keep too much text or too many chunks or hold a chunk that claims more bytes than the
// file, a BMP of too many pixels or whose file ends before its last row, and SVG documents, are
// refused (yet listed, as their decoders recognise them), and told apart from pictures that
// failed to decode; ordinary pictures, a JPEG or a run-length BMP cut short, PNGs whose excess
// lies after their pixels (never read) and pictures just within the bounds still make
// thumbnails, which carry none of the picture's text; only regular files are opened, so a FIFO
// that bears a picture's name neither blocks nor counts as a picture; a BMP its decoder cannot
// size is told apart from one past a bound.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "BmpBombs.h"
#include "JpegBombs.h"
#include "PngBombs.h"
#include "SvgBombs.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/ThumbMaker.h"

using namespace ZOVed;
using namespace ZOVed::TestPictures;

namespace {

// Pairs a label for the data rows with the BMP pixel layout it names.
struct NamedBmpPixels {
    const char* name;
    BmpPixels pixels;
};
// Each of these kinds makes a thumbnail when whole and is refused when a single byte short.
const NamedBmpPixels kUncompressedBmps[]{{"8-bit", BmpPixels::Indexed8},
                                         {"8-bit, old header", BmpPixels::Indexed8Os2},
                                         {"16-bit bit fields", BmpPixels::Bitfields16},
                                         {"24-bit", BmpPixels::Rgb24},
                                         {"32-bit", BmpPixels::Rgb32}};
// Run-length BMPs, unlike the uncompressed ones, still make a thumbnail when cut short.
const NamedBmpPixels kRunLengthBmps[]{{"RLE8", BmpPixels::Rle8}, {"RLE4", BmpPixels::Rle4}};
// 300 x 200 fits to 255 x 170.
const QSize kBmpSize(300, 200);
// A side of kSide makes a thumbnail and kSide + 1 is refused.
constexpr int kSide = 65536;  // the longest side a BMP may have

// A 1-bit BMP filled with index 1. It takes few bytes for many pixels, so it tests the pixel bound
// rather than the file length.
QByteArray MonoBmp(const QSize& size)
{
    QImage mono(size, QImage::Format_Mono);
    mono.fill(1);
    return Encoded(mono, "BMP");
}

} // namespace

class ThumbMakerBoundsTest : public QObject {
    Q_OBJECT
private slots:
    // Each is listed, since its decoder recognises its header, but none is decoded.
    void HostilePicturesAreRefusedBeforeDecoding_data()
    {
        // Each row pairs with a row below that passes, which brackets the bound. For example, 1025
        // JPEG comments are refused and 1023 pass; 257 full comments are refused and 256 pass;
        // 1001 PNG chunks before the pixels are refused and 1000 pass; three 6 MB texts are
        // refused and two pass.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("progressive, 519 bytes claim 46336 square, colour") << ClaimedSizeJpeg(46336, true, false);
        QTest::newRow("progressive, 281 bytes claim 46336 square, grey") << ClaimedSizeJpeg(46336, true, true);
        QTest::newRow("baseline, claims 46336 square") << ClaimedSizeJpeg(46336, false, false);
        QTest::newRow("claims 4000 square in a few hundred bytes") << ClaimedSizeJpeg(4000, false, false);
        QTest::newRow("claims 20000 square, enough bytes, too many pixels")
            << ClaimedSizeJpeg(20000, false, false, 400'000);
        QTest::newRow("progressive, claims 11000 square, enough bytes, too many coefficients")
            << ClaimedSizeJpeg(11000, true, false, 200'000);
        // Repeating the last scan 240 times (249 scans) passes, while 300 times is refused for the
        // scan count alone. The larger pictures are refused at fewer repeats.
        QTest::newRow("last scan of 2048 square 5000 times") << RepeatedScanJpeg(QSize(2048, 2048), 5000);
        QTest::newRow("last scan of 64 square 300 times: too many scans") << RepeatedScanJpeg(QSize(64, 64), 300);
        QTest::newRow("last scan of 4096 square 100 times: too much scan work")
            << RepeatedScanJpeg(QSize(4096, 4096), 100);
        QTest::newRow("JPEG of 1025 empty comments") << ManyCommentsJpeg(1025);
        QTest::newRow("JPEG of 257 full comments, past 16 MiB") << ManyCommentsJpeg(257, kMostSegmentDataBytes);
        // 8192^2 is far past the pixel bound of 8192 * 4096 = 2^25 = 33554432, which the rows
        // below show passing; 5792^2 = 33547264 falls just under it.
        QTest::newRow("1-bit PNG, 8192 square") << ZeroPng({QSize(8192, 8192), 1, Grey});
        QTest::newRow("1 x 1 PNG, 3 texts of 6 MB of zeros") << CompressedTextPng(3, 6'000'000);
        QTest::newRow("16 x 16 PNG, 1001 empty chunks before its pixels")
            << ManyChunksPng(1'001, SmallChunk::Private, ChunksAt::BeforePixels);
        // One more column or row than 8192 x 4096 puts an RGBA PNG past 2^25 pixels.
        QTest::newRow("RGBA PNG a column past the 8K screen") << ZeroPng({QSize(8193, 4096)});
        QTest::newRow("RGBA PNG a row past the 8K screen") << ZeroPng({QSize(8192, 4097)});
        // Placed before the pixels, a chunk that claims more bytes than the file holds is refused.
        // The same chunks placed after the pixels make a thumbnail, since they are never read.
        for (const char* type : {"tEXt", "iTXt", "sPLT"}) {
            QTest::newRow(QByteArray("64 x 64 PNG, ") + type + " before the pixels claims 2^31 - 1 bytes")
                << OneChunkClaimingPng(type, ChunksAt::BeforePixels, 0x7FFFFFFF);
        }
        // Each file ends one byte before its last row is complete.
        for (const NamedBmpPixels& bmp : kUncompressedBmps) {
            QTest::addRow("%s BMP a byte short", bmp.name) << WholeBmp(kBmpSize, bmp.pixels).chopped(1);
        }
        // The shortfall is judged from wherever the pixel-data offset points, whether back into
        // the colour table or past a gap of 1000 bytes. The whole files still pass.
        QTest::newRow("8-bit BMP whose offset points into its colour table, a byte short")
            << WithPixelDataOffset(WholeBmp(kBmpSize, BmpPixels::Indexed8), kColourTableAt).chopped(1);
        QTest::newRow("24-bit BMP whose offset passes over 1000 bytes, a byte short")
            << WithGapBeforePixelData(WholeBmp(kBmpSize, BmpPixels::Rgb24), 1000).chopped(1);
        // 6000^2 = 36000000, past 2^25.
        QTest::newRow("1-bit BMP, 6000 square") << MonoBmp(QSize(6000, 6000));
        // 12153 x 2761 = 2^25 + 1, with both sides within their bound.
        QTest::newRow("1-bit BMP a pixel past the pixel bound") << MonoBmp(QSize(12153, 2761));
        QTest::newRow("24-bit BMP, one row a pixel past the side bound")
            << WholeBmp(QSize(kSide + 1, 1), BmpPixels::Rgb24);
        QTest::newRow("24-bit BMP, one column a pixel past the side bound")
            << WholeBmp(QSize(1, kSide + 1), BmpPixels::Rgb24);
        // Both SVG documents are refused, small as they are.
        QTest::newRow("SVG of 10 rectangles") << SeeThroughRectanglesSvg(10, 100);
        QTest::newRow("SVG of one shape drawn 4 times") << ReusedShapeSvg(2, 2);
    }
    // Every row is written under the same JPG name, whatever its bytes hold. The outcome must be
    // Refused rather than Undecodable, with no thumbnail bytes.
    void HostilePicturesAreRefusedBeforeDecoding()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = WriteFile(folder, QStringLiteral("IMG_0001.JPG"), bytes);
        // WriteFile gives an empty path when it cannot write the file.
        QVERIFY(!path.isEmpty());
        QVERIFY(IsRecognisedPicture(path));
        const StoredThumbnail made = MakeStoredThumbnail(path, 255, 255);
        QCOMPARE(made.Outcome, PictureOutcome::Refused);
        QVERIFY(made.Jpeg.isEmpty());
    }

    // The expected sizes follow the 255 x 255 fit: 640 x 480 gives 255 x 191, 8192 x 4096 gives
    // 255 x 127 (127.5 truncated), and 300 x 200 gives 255 x 170. Pictures within the bound, like
    // 1 x 1 and 16 x 16, keep their size.
    void PicturesWithinTheBoundsMakeThumbnails_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("thumbnail");
        const QImage photo = PhotoLike(QSize(640, 480), 3);
        const QByteArray progressive = JpegBytes(photo, true);
        QTest::newRow("baseline JPEG") << JpegBytes(photo, false) << QSize(255, 191);
        QTest::newRow("progressive JPEG") << progressive << QSize(255, 191);
        QTest::newRow("progressive grey JPEG") << JpegBytes(photo.convertToFormat(QImage::Format_Grayscale8), true)
                                               << QSize(255, 191);
        // Half of a progressive JPEG still yields a thumbnail of the full picture's fitted size.
        QTest::newRow("progressive JPEG cut in half") << progressive.left(progressive.size() / 2) << QSize(255, 191);
        QTest::newRow("PNG") << Encoded(photo, "PNG") << QSize(255, 191);
        QTest::newRow("PNG with alpha") << Encoded(photo.convertToFormat(QImage::Format_ARGB32), "PNG")
                                        << QSize(255, 191);
        QTest::newRow("16-bit PNG") << Encoded(photo.convertToFormat(QImage::Format_RGBA64), "PNG") << QSize(255, 191);
        QTest::newRow("palette PNG") << Encoded(photo.convertToFormat(QImage::Format_Indexed8), "PNG")
                                     << QSize(255, 191);
        // A plain text of 100000 characters, as Qt's writer stores it, does not reach the text
        // bound.
        QImage described = photo;
        described.setText(QStringLiteral("Description"), QString(100'000, QLatin1Char('x')));
        QTest::newRow("PNG with a long text") << Encoded(described, "PNG") << QSize(255, 191);
        QTest::newRow("1-bit PNG, 5792 square") << ZeroPng({QSize(5792, 5792), 1, Grey}) << QSize(255, 255);
        QTest::newRow("1 x 1 PNG, 64 KB more of compressed zeros") << TrailingZerosPng(64 * 1024) << QSize(1, 1);
        QTest::newRow("1 x 1 PNG, 2 texts of 6 MB of zeros") << CompressedTextPng(2, 6'000'000) << QSize(1, 1);
        QTest::newRow("16 x 16 PNG, 1000 empty chunks before its pixels")
            << ManyChunksPng(1'000, SmallChunk::Private, ChunksAt::BeforePixels) << QSize(16, 16);
        QTest::newRow("16 x 16 PNG, 100000 empty chunks after its pixels")
            << ManyChunksPng(100'000, SmallChunk::Private, ChunksAt::AfterPixels) << QSize(16, 16);
        QTest::newRow("16 x 16 PNG, 100000 texts after its pixels")
            << ManyChunksPng(100'000, SmallChunk::Text, ChunksAt::AfterPixels) << QSize(16, 16);
        for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT"}) {
            QTest::newRow(QByteArray("64 x 64 PNG, ") + type + " after the pixels claims 2^31 - 1 bytes")
                << OneChunkClaimingPng(type, ChunksAt::AfterPixels, 0x7FFFFFFF) << QSize(64, 64);
        }
        // The same pixel data split over many 64-byte chunks must still decode.
        QTest::newRow("PNG, pixel data in chunks of 64 bytes") << SplitPixelData(Encoded(photo, "PNG"), 64)
                                                                << QSize(255, 191);
        QTest::newRow("RGBA PNG of the 8K screen, at the pixel bound")
            << ZeroPng({QSize(8192, 4096)}) << QSize(255, 127);
        QTest::newRow("RGBA PNG of the 8K screen standing") << ZeroPng({QSize(4096, 8192)}) << QSize(127, 255);
        // Interlacing at the pixel bound is still accepted.
        QTest::newRow("RGBA PNG of the 8K screen, interlaced")
            << ZeroPng({QSize(8192, 4096), 8, ColourAlpha, true}) << QSize(255, 127);
        QTest::newRow("JPEG of 1023 empty comments") << ManyCommentsJpeg(1023) << QSize(16, 16);
        QTest::newRow("JPEG of 256 full comments, within 16 MiB") << ManyCommentsJpeg(256, kMostSegmentDataBytes)
                                                                  << QSize(16, 16);
        QTest::newRow("BMP") << Encoded(photo, "BMP") << QSize(255, 191);
        for (const NamedBmpPixels& bmp : kUncompressedBmps) {
            QTest::addRow("%s BMP", bmp.name) << WholeBmp(kBmpSize, bmp.pixels) << QSize(255, 170);
        }
        for (const NamedBmpPixels& bmp : kRunLengthBmps) {
            QTest::addRow("%s BMP", bmp.name) << WholeBmp(kBmpSize, bmp.pixels) << QSize(255, 170);
            // Cutting a run-length BMP short still leaves a thumbnail of the size its header
            // gives.
            QTest::addRow("%s BMP cut short", bmp.name) << CutBmp(kBmpSize, bmp.pixels, 100) << QSize(255, 170);
        }
        // 8192 x 4096 is exactly 2^25 pixels, at the bound and not past it.
        QTest::newRow("1-bit BMP at the pixel bound") << MonoBmp(QSize(8192, 4096)) << QSize(255, 127);
        // 255 / 65536 of a pixel would truncate to 0, yet the expected short side is 1, so it
        // never vanishes.
        QTest::newRow("24-bit BMP, one row as long as the side bound") << WholeBmp(QSize(kSide, 1), BmpPixels::Rgb24)
                                                                       << QSize(255, 1);
        QTest::newRow("24-bit BMP, one column as long as the side bound")
            << WholeBmp(QSize(1, kSide), BmpPixels::Rgb24) << QSize(1, 255);
        QTest::newRow("8-bit BMP whose offset points into its colour table")
            << WithPixelDataOffset(WholeBmp(kBmpSize, BmpPixels::Indexed8), kColourTableAt) << QSize(255, 170);
        QTest::newRow("24-bit BMP whose offset passes over 1000 bytes")
            << WithGapBeforePixelData(WholeBmp(kBmpSize, BmpPixels::Rgb24), 1000) << QSize(255, 170);
        // 240 repeats make 249 scans, which is within the scan bound.
        QTest::newRow("last scan of 64 square 240 times: 249 scans") << RepeatedScanJpeg(QSize(64, 64), 240)
                                                                     << QSize(64, 64);
        // A real 4000 square picture, flat so it compresses far, passes where the same claimed
        // size in a few hundred bytes is refused.
        QTest::newRow("flat 4000 square, progressive") << JpegBytes(Flat(QSize(4000, 4000), Qt::gray), true)
                                                       << QSize(255, 255);
    }
    // The file has no extension, so recognition must go by its bytes. The thumbnail's recorded
    // size and the size of its decoded JPEG must both match.
    void PicturesWithinTheBoundsMakeThumbnails()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, thumbnail);
        QTemporaryDir folder;
        const QString path = WriteFile(folder, QStringLiteral("picture"), bytes);
        QVERIFY(IsRecognisedPicture(path));
        const StoredThumbnail made = MakeStoredThumbnail(path, 255, 255);
        QCOMPARE(made.Outcome, PictureOutcome::Made);
        QCOMPARE(made.Size, thumbnail);
        QCOMPARE(QImage::fromData(made.Jpeg, "JPEG").size(), thumbnail);
    }

    // A BMP whose header the decoder recognises but cannot size (a 32-bit one whose compression,
    // alpha bit fields, it does not read) is one it cannot decode, not one past a bound.
    void ABmpItsDecoderCannotSizeIsUndecodable()
    {
        QTemporaryDir folder;
        // Compression value 6 marks alpha bit fields, the one this decoder does not read.
        constexpr quint32 alphaBitFields = 6;
        const QByteArray bmp = WithCompression(WholeBmp(kBmpSize, BmpPixels::Rgb32), alphaBitFields);
        const QString path = WriteFile(folder, QStringLiteral("IMG_0003.BMP"), bmp);
        QVERIFY(IsRecognisedPicture(path));
        const StoredThumbnail made = MakeStoredThumbnail(path, 255, 255);
        // Undecodable, not Refused: a header that cannot be sized is not counted as past a bound.
        QCOMPARE(made.Outcome, PictureOutcome::Undecodable);
        QVERIFY(made.Jpeg.isEmpty());
    }

    // The thumbnail is the same as that of the same pixels without their text or colour profile,
    // whichever path made it.
    void TheThumbnailHoldsNoneOfThePicturesText_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("profile");  // a colour profile rather than texts
        // 64 x 64 and 200 x 200 fit within 255 and keep their size, while 640 x 480 is scaled, so
        // both ways of making a thumbnail are covered.
        QTest::newRow("PNG kept at its size") << QByteArray("PNG") << QSize(64, 64) << false;
        QTest::newRow("JPEG kept at its size") << QByteArray("JPEG") << QSize(200, 200) << false;
        QTest::newRow("PNG scaled down") << QByteArray("PNG") << QSize(640, 480) << false;
        QTest::newRow("PNG with a colour profile kept at its size") << QByteArray("PNG") << QSize(64, 64) << true;
    }
    void TheThumbnailHoldsNoneOfThePicturesText()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(bool, profile);
        const QImage plain = PhotoLike(size, 5);
        // Text rows carry 10 texts; the profile row carries no texts but a Display P3 colour space
        // instead.
        QImage described = profile ? plain : Described(plain, 10, 60'000);
        if (profile) {
            described.setColorSpace(QColorSpace::DisplayP3);
        }
        QTemporaryDir folder;
        const QString plainPath = WriteFile(folder, QStringLiteral("plain"), Encoded(plain, format.constData()));
        const QString describedPath =
            WriteFile(folder, QStringLiteral("described"), Encoded(described, format.constData()));
        // Reading the described file back shows it really holds the texts or profile, so an equal
        // thumbnail means they were dropped.
        const QImage read(describedPath);
        QCOMPARE(read.textKeys().size(), profile ? 0 : 10);
        QCOMPARE(read.colorSpace().isValid(), profile);
        const StoredThumbnail made = MakeStoredThumbnail(describedPath, 255, 255);
        QVERIFY(!made.Jpeg.isEmpty());
        // The thumbnail bytes must be identical to those made from the plain file.
        QCOMPARE(made.Jpeg, MakeStoredThumbnail(plainPath, 255, 255).Jpeg);
    }

    void OnlyRegularFilesAreOpened()
    {
        QTemporaryDir folder;
        const QString fifo = folder.filePath(QStringLiteral("IMG_0002.JPG"));
        // The FIFO bears a JPEG name, so only its file type can keep it out.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // A FIFO with a writer that has already written a whole picture into it.
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        // Opened for reading and writing without blocking, so no reader has to be present.
        QVERIFY(writer >= 0);
        const QByteArray picture = JpegBytes(Flat(QSize(16, 16), Qt::gray), false);
        // The whole picture must be accepted into the pipe, so a reader would find complete JPEG
        // bytes waiting.
        QCOMPARE(::write(writer, picture.constData(), static_cast<std::size_t>(picture.size())), picture.size());
        // JPEG bytes are waiting, yet the FIFO is neither recognised nor made into a thumbnail.
        QVERIFY(!IsRecognisedPicture(fifo));
        QVERIFY(MakeStoredThumbnail(fifo, 255, 255).Jpeg.isEmpty());
        ::close(writer);
        // Without a writer, opening it to read would wait for one.
        QVERIFY(!IsRecognisedPicture(fifo));
        // If the code opened the FIFO for reading here, this line would hang rather than fail.
        QVERIFY(MakeStoredThumbnail(fifo, 255, 255).Jpeg.isEmpty());

        // A directory with a picture's name is not a regular file, so it is not recognised.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.jpg")));
        QVERIFY(!IsRecognisedPicture(folder.filePath(QStringLiteral("folder.jpg"))));
        // A link to a picture is followed.
        const QString real = WriteFile(folder, QStringLiteral("real.jpg"), picture);
        const QString link = folder.filePath(QStringLiteral("link.jpg"));
        // The link is followed to the regular file, which gives a 16 x 16 thumbnail.
        QVERIFY(QFile::link(real, link));
        QVERIFY(IsRecognisedPicture(link));
        QCOMPARE(MakeStoredThumbnail(link, 255, 255).Size, QSize(16, 16));
    }
};

QTEST_MAIN(ThumbMakerBoundsTest)
#include "ThumbMakerBoundsTest.moc"
