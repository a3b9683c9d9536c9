// The thumbnail arithmetic: the fit size, the box-filter shrink (with its 254-for-white fixed
// point), the bilinear scaling and the byte counts of the status line.
#include <QLocale>
#include <QTest>

#include "TestPictures.h"
#include "ZOVed/Thumbs/BytesToStr.h"
#include "ZOVed/Thumbs/ThumbImage.h"

using namespace ZOVed;

namespace {

// A one-channel-per-pixel description turned into a bitmap whose blue, green and red bytes all
// hold the value, row by row.
QImage GreyBitmap(const QList<QList<int>>& rows)
{
    // Builds the bitmap from the first row's width and the number of rows, so `rows` must hold at
    // least one row and every row must be as long as the first. Each pixel takes three bytes, and
    // all three get the same value.
    QImage image = NewBitmap24(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.height(); ++y) {
        uchar* pixel = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 3) {
            pixel[0] = pixel[1] = pixel[2] = static_cast<uchar>(rows[y][x]);
        }
    }
    return image;
}

// Gathers one byte offset of every three-byte pixel into rows of ints, the reverse of GreyBitmap.
// Channel 0 is blue and 2 is red.
QList<QList<int>> Channels(const QImage& image, int channel)
{
    QList<QList<int>> rows;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* pixel = image.constScanLine(y);
        QList<int> row;
        for (int x = 0; x < image.width(); ++x, pixel += 3) {
            row.append(pixel[channel]);
        }
        rows.append(row);
    }
    return rows;
}

// Shrinks a grey description through MakeThumbNail into a bitmap of exactly `size`. Since
// GreyBitmap writes all three bytes alike, reading channel 0 alone is enough here.
QList<QList<int>> Shrink(const QList<QList<int>>& source, const QSize& size)
{
    QImage dest = NewBitmap24(size.width(), size.height());
    MakeThumbNail(GreyBitmap(source), dest);
    return Channels(dest, 0);
}

} // namespace

class ThumbImageTest : public QObject {
    Q_OBJECT
private slots:
    // Fitting into 255 x 255 scales the longer side to 255 and truncates the other. For 300 x 200
    // that gives 200 * 255 / 300 = 170; for 4032 x 3024 it gives 191.25, so 191; for 254 x 300 it
    // gives 215.9, so 215. A picture already within the bound keeps its size, and a zero width
    // gives 0 x 0.
    void CalcThumbSizeFits_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("landscape") << QSize(300, 200) << QSize(255, 170);
        QTest::newRow("portrait") << QSize(200, 400) << QSize(127, 255);
        QTest::newRow("small stays") << QSize(100, 50) << QSize(100, 50);
        QTest::newRow("one side at the bound") << QSize(255, 100) << QSize(255, 100);
        QTest::newRow("square") << QSize(300, 300) << QSize(255, 255);
        QTest::newRow("no width") << QSize(0, 500) << QSize(0, 0);
        QTest::newRow("camera picture") << QSize(4032, 3024) << QSize(255, 191);
        QTest::newRow("portrait, width truncated") << QSize(254, 300) << QSize(215, 255);
    }
    void CalcThumbSizeFits()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, fitted);
        QCOMPARE(CalcThumbSize(picture.width(), picture.height(), 255, 255), fitted);
    }

    // Every expected value sits one below the true mean of its box, except that black stays 0. The
    // first box's mean is 25 and becomes 24, 200 becomes 199, 255 becomes 254 and 90 becomes 89.
    void BoxFilterAveragesBelowTheTrueMean_data()
    {
        QTest::addColumn<QList<QList<int>>>("source");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QList<int>>>("expected");
        QTest::newRow("white gives 254") << QList<QList<int>>{{255, 255}, {255, 255}} << QSize(1, 1)
                                         << QList<QList<int>>{{254}};
        QTest::newRow("black stays 0") << QList<QList<int>>{{0, 0}, {0, 0}} << QSize(1, 1) << QList<QList<int>>{{0}};
        QTest::newRow("two 2x2 boxes") << QList<QList<int>>{{10, 20, 200, 200}, {30, 40, 200, 200}} << QSize(2, 1)
                                       << QList<QList<int>>{{24, 199}};
        // 5 columns into 2: steps of trunc(2.5) = 2, then trunc(5.0) - 2 = 3.
        QTest::newRow("uneven steps") << QList<QList<int>>{{0, 0, 90, 90, 90}} << QSize(2, 1)
                                      << QList<QList<int>>{{0, 89}};
        // The same uneven steps apply down the rows: rows 0 and 1 form the first box, and rows 2
        // to 4 the second.
        QTest::newRow("rows boxed too") << QList<QList<int>>{{0}, {0}, {90}, {90}, {90}} << QSize(1, 2)
                                        << QList<QList<int>>{{0}, {89}};
    }
    void BoxFilterAveragesBelowTheTrueMean()
    {
        QFETCH(QList<QList<int>>, source);
        QFETCH(QSize, size);
        QFETCH(QList<QList<int>>, expected);
        QCOMPARE(Shrink(source, size), expected);
    }

    // Blue 255 and red 100 come back as 254 and 99, each averaged on its own. QColor takes red
    // first, so this also shows that byte 0 is blue and byte 2 is red.
    void BoxFilterKeepsChannelsApart()
    {
        QImage source = NewBitmap24(2, 2);
        for (int y = 0; y < 2; ++y) {
            uchar* pixel = source.scanLine(y);
            for (int x = 0; x < 2; ++x, pixel += 3) {
                pixel[0] = 255;  // blue
                pixel[1] = 0;
                pixel[2] = 100;  // red
            }
        }
        QImage dest = NewBitmap24(1, 1);
        MakeThumbNail(source, dest);
        QCOMPARE(dest.pixelColor(0, 0), QColor(99, 0, 254));
    }

    // At 120 x 80 the picture already fits, so the whole destination, size included, must equal
    // the source; the 255 x 255 bitmap it starts as is not kept.
    void SmallPictureIsCopiedUnscaled()
    {
        const QImage source = TestPictures::PhotoLike(QSize(120, 80), 3).convertToFormat(QImage::Format_BGR888);
        QImage dest = NewBitmap24(255, 255);
        MakeThumbNail(source, dest);
        QCOMPARE(dest, source);
    }

    // 32-bit pixels are walked in place; any other kind is converted a box of rows at a time.
    void AnySourceShrinksLikeItsTwentyFourBitCopy_data()
    {
        QTest::addColumn<QImage>("source");
        // A 640 x 480 photo fits to 255 x 191 (480 * 255 / 640 = 191.25), which is the size both
        // destinations are given.
        const QImage photo = TestPictures::PhotoLike(QSize(640, 480), 7);
        QTest::newRow("32-bit") << photo;
        QTest::newRow("grey") << photo.convertToFormat(QImage::Format_Grayscale8);
        QTest::newRow("palette") << photo.convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("1-bit") << photo.convertToFormat(QImage::Format_Mono);
        QTest::newRow("16 bits a channel") << photo.convertToFormat(QImage::Format_RGBA64);
    }
    void AnySourceShrinksLikeItsTwentyFourBitCopy()
    {
        QFETCH(QImage, source);
        QImage fromSource = NewBitmap24(255, 191);
        QImage fromBgr24 = NewBitmap24(255, 191);
        MakeThumbNail(source, fromSource);
        // The reference is the same picture converted to three-byte BGR, so every row below must
        // match it byte for byte.
        MakeThumbNail(source.convertToFormat(QImage::Format_BGR888), fromBgr24);
        QCOMPARE(fromSource, fromBgr24);
    }

    void BilinearScalingWeighsTheFourNeighbours()
    {
        // 4 to 2: step 1.5 source pixels, so the second row and column fall halfway.
        const QImage source = GreyBitmap({{0, 255, 254, 0}, {0, 100, 200, 0}, {0, 40, 0, 0}, {0, 0, 0, 0}});
        // Both blue and red are checked, so the two channels must be weighed alike.
        QImage dest = NewBitmap24(2, 2);
        BiResample(source, dest);
        const QList<QList<int>> expected{{0, 254}, {0, 85}};  // (255 + 254) / 2 truncated; the mean of 100, 200, 40, 0
        QCOMPARE(Channels(dest, 0), expected);
        QCOMPARE(Channels(dest, 2), expected);
    }

    // Below 1024 the count stays in bytes, then whole kilobytes, then megabytes with two decimals,
    // then gigabytes. 1048575 / 1024 = 1023.999 rounds up to 1024 KB, written with no thousands
    // separator. 1610612736 is 1.5 * 2^30. A negative size stays in bytes however large it is.
    void BytesToStrPicksTheUnit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64{0} << "0 Bytes";
        QTest::newRow("below a kilobyte") << qint64{1023} << "1023 Bytes";
        QTest::newRow("kilobytes") << qint64{2048} << "2 KB";
        QTest::newRow("rounded up, no group separator") << qint64{1048575} << "1024 KB";
        QTest::newRow("megabyte") << qint64{1048576} << "1.00 MB";
        QTest::newRow("megabytes") << qint64{4414504} << "4.21 MB";
        QTest::newRow("gigabytes") << qint64{1610612736} << "1.5 GB";
        QTest::newRow("negative") << qint64{-5} << "-5 Bytes";
        QTest::newRow("negative and large") << qint64{-1610612736} << "-1610612736 Bytes";
    }
    void BytesToStrPicksTheUnit()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        // The default locale is process-wide, so each row sets the C locale to get '.' as the
        // decimal point and no group separator.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(BytesToStr(size), text);
    }

    void BytesToStrUsesTheUsersDecimalSeparator()
    {
        // German writes the decimal separator as a comma. The locale is put back to C afterwards
        // so later tests see it as they expect.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(BytesToStr(1610612736), QStringLiteral("1,5 GB"));
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_MAIN(ThumbImageTest)
#include "ThumbImageTest.moc"
