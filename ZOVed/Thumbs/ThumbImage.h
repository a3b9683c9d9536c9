#pragma once
// The image arithmetic of the thumbnails, on 24-bit bitmaps whose pixels are three bytes in the
// order blue, green, red (QImage::Format_BGR888, rows padded to 4 bytes), in integer arithmetic.
#include <QImage>
#include <QSize>

namespace ZOVed {

// The size a W x H picture takes within MaxW x MaxH, keeping its proportions; never enlarges.
QSize CalcThumbSize(int W, int H, int MaxW, int MaxH);

// CalcThumbSize with each side raised to at least 1: the size of the bitmap a thumbnail of the
// picture is made in.
QSize FittedThumbSize(const QSize& picture, int maxW, int maxH);

// Shrinks Src into Dest by averaging boxes of source pixels; Dest already has the wanted size.
// A source no larger than Dest is copied unscaled (Dest takes over its size). Dest holds the
// pixels only, never the source's text or colour profile.
void MakeThumbNail(const QImage& Src, QImage& Dest);

// Bilinear scaling of a stored thumbnail (at most 256 rows) down to Dest's size.
void BiResample(const QImage& Src, QImage& Dest);

// A new 24-bit blue-green-red bitmap of the given size.
QImage NewBitmap24(int width, int height);

} // namespace ZOVed
