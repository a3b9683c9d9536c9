#pragma once
// Pictures made for the thumbnail tests, the screenshot program and the benchmark: photo-like
// content (a gradient, shapes, light grain) that differs from seed to seed, so JPEGs of it have
// a realistic size, and flat pictures of one colour for exact checks.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace ZOVed::TestPictures {

QImage PhotoLike(const QSize& size, int seed);
QImage Flat(const QSize& size, const QColor& colour);
// The picture carrying `count` texts of `letters` letters each, under keys of their own, which
// the encoders write beside its pixels (as comments in a JPEG).
QImage Described(const QImage& picture, int count, int letters);

// Saves the picture in the format (by content: "JPEG", "PNG", "BMP", ...); false when it
// could not be written.
bool Save(const QImage& picture, const QString& path, const char* format = "JPEG", int quality = 90);
// The bytes written into a new file of the folder; its path, or empty when it could not be
// written.
QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes);
// The picture's bytes in the format; empty when it could not be encoded.
QByteArray Encoded(const QImage& picture, const char* format);
// A JPEG as Qt writes it, progressive or baseline.
QByteArray JpegBytes(const QImage& picture, bool progressive, int quality = 90);

} // namespace ZOVed::TestPictures
