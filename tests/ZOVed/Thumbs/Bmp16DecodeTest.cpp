// The engine's thumbnail-cache frames are 16-bit bitmaps (5 bits a channel) whose rows run from
// the top. They must be recognised by their content, whatever the name, and decode to the right
// colours the right way up.
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdint>

#include "Corvane/Operation/Scan/Bmp16File.h"
#include "ZOVed/Thumbs/ThumbMaker.h"

using namespace ZOVed;

class Bmp16DecodeTest : public QObject {
    Q_OBJECT
private slots:
    void TopDownSixteenBitFrameKeepsItsColours()
    {
        constexpr int kWidth = 4;
        constexpr int kHeight = 4;
        constexpr std::uint16_t kRed = 0x7C00;
        constexpr std::uint16_t kGreen = 0x03E0;
        constexpr std::uint16_t kBlue = 0x001F;
        constexpr std::uint16_t kWhite = 0x7FFF;
        // Top row red, then green, blue, and white at the bottom.
        std::array<std::uint16_t, kWidth * kHeight> pixels{};
        const std::array<std::uint16_t, kHeight> rows{kRed, kGreen, kBlue, kWhite};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                pixels[static_cast<std::size_t>(y * kWidth + x)] = rows[static_cast<std::size_t>(y)];
            }
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("frame_0001"));
        QVERIFY(Corvane::WriteBmp16(path.toStdU16String(), pixels.data(), sizeof(pixels), kWidth, -kHeight));

        QVERIFY(IsRecognisedPicture(path));
        const QImage bitmap = MakeThumbnailBitmap(path, 255, 255, DecodeScale::Reduced).Bitmap;
        QCOMPARE(bitmap.size(), QSize(kWidth, kHeight));
        const std::array<QColor, kHeight> expected{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255),
                                                   QColor(255, 255, 255)};
        for (int y = 0; y < kHeight; ++y) {
            const QColor colour = bitmap.pixelColor(kWidth - 1, y);
            const QColor want = expected[static_cast<std::size_t>(y)];
            QVERIFY2(qAbs(colour.red() - want.red()) <= 8 && qAbs(colour.green() - want.green()) <= 8 &&
                         qAbs(colour.blue() - want.blue()) <= 8,
                     qPrintable(QStringLiteral("row %1: %2").arg(y).arg(colour.name())));
        }
        QVERIFY(!MakeStoredThumbnail(path, 255, 255).Jpeg.isEmpty());
    }
};

QTEST_MAIN(Bmp16DecodeTest)
#include "Bmp16DecodeTest.moc"
