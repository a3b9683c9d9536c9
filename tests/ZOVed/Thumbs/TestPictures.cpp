/*
 * Draws synthetic test pictures and writes them out. PhotoLike paints a seeded gradient, six
 * shapes and the seed as text, then adds grain. The other functions fill, annotate, encode or save
 * pictures through Qt's image I/O, and report failure as false or an empty result.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace ZOVed::TestPictures {

namespace {

QColor SeedColour(int seed, int salt)
{
    // Hue stays below 360, saturation within 90 to 229 and value within 120 to 249. The salt gives
    // separate colours from one seed.
    return QColor::fromHsv((seed * 47 + salt * 101) % 360, 90 + (seed * 13 + salt) % 140, 120 + (seed * 29 + salt) % 130);
}

// Light grain on every pixel, as a camera sensor leaves it; a small generator keeps it cheap.
void AddGrain(QImage& image, int seed)
{
    auto state = static_cast<std::uint32_t>(seed) * 2654435761U + 1U;
    for (int y = 0; y < image.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525U + 1013904223U;
            // The top three bits give 0 to 7, so the grain runs from -4 to +3. It is the same for
            // all three channels, and qBound keeps each channel within 0 to 255.
            const int grain = static_cast<int>(state >> 29) - 4;
            const QRgb c = pixel[x];
            pixel[x] = qRgb(qBound(0, qRed(c) + grain, 255), qBound(0, qGreen(c) + grain, 255),
                            qBound(0, qBlue(c) + grain, 255));
        }
    }
}

} // namespace

QImage PhotoLike(const QSize& size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width() / 3.0, size.height());
    sky.setColorAt(0, SeedColour(seed, 0));
    sky.setColorAt(1, SeedColour(seed, 1));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The unit is an eighth of the shorter side, but at least one pixel. The std::max(1, ...)
    // guards below keep the modulo from dividing by zero when a side is no larger than the unit.
    const int unit = std::max(1, std::min(size.width(), size.height()) / 8);
    for (int shape = 0; shape < 6; ++shape) {
        painter.setBrush(SeedColour(seed, shape + 2));
        const int x = (seed * 37 + shape * 211) % std::max(1, size.width() - unit);
        const int y = (seed * 53 + shape * 137) % std::max(1, size.height() - unit);
        // Shapes 0, 2 and 4 are ellipses one unit high and 1, 3 and 2 units wide. The odd shapes
        // are two-by-one-unit rectangles.
        if (shape % 2 == 0) {
            painter.drawEllipse(x, y, unit * (1 + shape % 3), unit * (1 + shape % 2));
        } else {
            painter.drawRect(x, y, unit * 2, unit);
        }
    }
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(unit);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(seed));
    // The painter is ended before AddGrain writes the scan lines directly.
    painter.end();
    AddGrain(image, seed);
    return image;
}

QImage Flat(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage Described(const QImage& picture, int count, int letters)
{
    QImage described = picture;
    for (int i = 0; i < count; ++i) {
        // The letters cycle through a to z by index, so note 26 repeats note 0's letter, but under
        // its own key.
        described.setText(QStringLiteral("Note%1").arg(i), QString(letters, QChar(u'a' + i % 26)));
    }
    return described;
}

bool Save(const QImage& picture, const QString& path, const char* format, int quality)
{
    return picture.save(path, format, quality);
}

QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // A short write counts as a failure too, and gives an empty path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

QByteArray Encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return picture.save(&buffer, format) ? bytes : QByteArray();
}

QByteArray JpegBytes(const QImage& picture, bool progressive, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(picture) ? bytes : QByteArray();
}

} // namespace ZOVed::TestPictures
