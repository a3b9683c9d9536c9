// The JPEG marker walk: what it reads from JPEGs that Qt writes (size, scans, the coefficient
// buffer of progressive pictures, the blocks each scan decodes, the comments and application
// segments and their bytes), that it passes over a scan's data the way the decoder does, and the
// bytes it refuses as the JPEG library would.
#include <QBuffer>
#include <QTest>

#include "JpegBombs.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/JpegLayout.h"

using namespace ZOVed;
using namespace ZOVed::TestPictures;

namespace {

std::optional<JpegLayout> Walk(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadJpegLayout(buffer);
}

// A frame header of one 8-bit component (id 1, no subsampling) of the given size.
QByteArray Frame(int width, int height, char marker = '\xC0')
{
    QByteArray frame("\xFF", 1);
    frame += marker;
    frame += QByteArray("\x00\x0B\x08", 3);
    frame += static_cast<char>(height >> 8);
    frame += static_cast<char>(height & 0xFF);
    frame += static_cast<char>(width >> 8);
    frame += static_cast<char>(width & 0xFF);
    frame += QByteArray("\x01\x01\x11\x00", 4);
    return frame;
}

// A segment of the given marker and `bytes` bytes of data.
QByteArray Segment(char marker, int bytes)
{
    QByteArray segment("\xFF", 1);
    segment += marker;
    segment += static_cast<char>((bytes + 2) >> 8);
    segment += static_cast<char>((bytes + 2) & 0xFF);
    return segment + QByteArray(bytes, 'x');
}

// A scan of the component with the given id, and its entropy-coded data.
QByteArray Scan(char component, const QByteArray& data)
{
    QByteArray scan("\xFF\xDA\x00\x08\x01", 5);
    scan += component;
    scan += QByteArray("\x00\x00\x3F\x00", 4);
    return scan + data;
}

const QByteArray kStart("\xFF\xD8", 2);
const QByteArray kEnd("\xFF\xD9", 2);

} // namespace

class JpegLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void WhatQtsJpegsDeclare()
    {
        const QImage photo = PhotoLike(QSize(640, 480), 1);
        const auto baseline = Walk(JpegBytes(photo, false));
        QVERIFY(baseline);
        QCOMPARE(QSize(baseline->Width, baseline->Height), QSize(640, 480));
        QVERIFY(!baseline->Progressive);
        QVERIFY(!baseline->WholeImageBuffered);
        QCOMPARE(baseline->Scans, 1);
        // Luma 80 x 60 blocks, each chroma component at half resolution 40 x 30.
        QCOMPARE(baseline->ScanBlocks, qint64{80 * 60 + 2 * 40 * 30});

        const auto progressive = Walk(JpegBytes(photo, true));
        QVERIFY(progressive);
        QVERIFY(progressive->Progressive);
        QVERIFY(progressive->WholeImageBuffered);
        QCOMPARE(progressive->Scans, 10);
        QCOMPARE(progressive->CoefficientBytes, qint64{(80 * 60 + 2 * 40 * 30) * 128});

        const auto grey = Walk(JpegBytes(photo.convertToFormat(QImage::Format_Grayscale8), true));
        QVERIFY(grey);
        QCOMPARE(grey->Scans, 6);
        QCOMPARE(grey->CoefficientBytes, qint64{80 * 60 * 128});
    }

    void RepeatedScansAndClaimedSizesAreCounted()
    {
        const auto repeated = Walk(RepeatedScanJpeg(QSize(64, 64), 300));
        QVERIFY(repeated);
        QCOMPARE(repeated->Scans, 309);
        const auto claimed = Walk(ClaimedSizeJpeg(46336, true, true));
        QVERIFY(claimed);
        QCOMPARE(QSize(claimed->Width, claimed->Height), QSize(46336, 46336));
        QCOMPARE(claimed->CoefficientBytes, qint64{5792} * 5792 * 128);
        // The picture's own JFIF segment, then the comments.
        const auto commented = Walk(ManyCommentsJpeg(300));
        QVERIFY(commented);
        QCOMPARE(commented->MetadataSegments, 301);
    }

    // The data of comments and of application segments of every kind, as their lengths claim it;
    // tables are not counted.
    void MetadataBytesAreCounted_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("metadataBytes");
        // Qt's JFIF segment holds 14 bytes.
        QTest::newRow("Qt's JPEG with 257 full comments")
            << ManyCommentsJpeg(257, kMostSegmentDataBytes) << qint64{14} + 257 * qint64{kMostSegmentDataBytes};
        QByteArray applications;
        for (int marker = 0xE0; marker <= 0xEF; ++marker) {
            applications += Segment(static_cast<char>(marker), 1000);
        }
        QTest::newRow("application segments 0 to 15 and a table")
            << kStart + applications + Segment('\xDB', 65) + Frame(8, 8) + Scan('\x01', "\x00") + kEnd
            << qint64{16 * 1000};
        QTest::newRow("comment cut short") << kStart + Frame(8, 8) + Segment('\xFE', 5000).left(100) << qint64{5000};
        QTest::newRow("data ends in a comment's length") << kStart + Frame(8, 8) + QByteArray("\xFF\xFE\x01", 3)
                                                         << qint64{0};
    }
    void MetadataBytesAreCounted()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, metadataBytes);
        const auto layout = Walk(bytes);
        QVERIFY(layout);
        QCOMPARE(layout->MetadataBytes, metadataBytes);
    }

    // Inside a scan's data, a stuffed zero and a restart marker belong to the data; fill bytes
    // before a marker and bytes that are no marker at all between segments are passed over.
    void ScanDataEndsAtTheFirstRealMarker()
    {
        const QByteArray data("\x12\xFF\x00\x34\xFF\xD3\x56\xFF\xFF", 9);
        const auto layout = Walk(kStart + Frame(16, 8) + Scan('\x01', data) + Scan('\x01', "\x01") + QByteArray("junk") +
                                 Scan('\x01', "\x02") + kEnd + Scan('\x01', "after the end"));
        QVERIFY(layout);
        QCOMPARE(layout->Scans, 3);
        QCOMPARE(layout->ScanBlocks, qint64{3 * 2});
        QVERIFY(!layout->WholeImageBuffered);
    }

    void RefusedAsTheLibraryWould_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray scan = Scan('\x01', "\x00");
        QTest::newRow("no start of image") << Frame(8, 8) + scan + kEnd;
        QTest::newRow("nothing after the start") << kStart;
        QTest::newRow("scan before the frame") << kStart + scan + Frame(8, 8) + kEnd;
        QTest::newRow("scan of a component the frame lacks") << kStart + Frame(8, 8) + Scan('\x02', "\x00") + kEnd;
        QTest::newRow("zero width") << kStart + Frame(0, 8) + scan + kEnd;
        QTest::newRow("frame cut short") << kStart + Frame(8, 8).left(7);
        QTest::newRow("second frame") << kStart + Frame(8, 8) + Frame(8, 8) + scan + kEnd;
        QTest::newRow("lossless frame") << kStart + Frame(8, 8, '\xC3') + scan + kEnd;
        QTest::newRow("reserved marker") << kStart + QByteArray("\xFF\x02\x00\x02", 4) + Frame(8, 8) + scan + kEnd;
        QTest::newRow("segment length below 2") << kStart + QByteArray("\xFF\xFE\x00\x01", 4) + Frame(8, 8) + kEnd;
        QTest::newRow("second start of image") << kStart + kStart + Frame(8, 8) + scan + kEnd;
    }
    void RefusedAsTheLibraryWould()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!Walk(bytes));
    }
};

QTEST_MAIN(JpegLayoutTest)
#include "JpegLayoutTest.moc"
