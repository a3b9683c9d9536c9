#pragma once
// Turning a picture file into a stored thumbnail: decode (the format found from the content,
// not the name), shrink with the box filter to fit the bound, and compress as JPEG of quality 80.
// Only regular files are opened, and a picture whose bytes would cost more than the bounds of
// PictureBounds.h is refused before it is decoded, as if no decoder recognised it.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace ZOVed {

struct StoredThumbnail {
    QByteArray Jpeg;  // empty when the file could not be read or decoded, or was refused
    QSize Size;       // of the stored thumbnail
};

enum class DecodeScale {
    Full,     // decode every source pixel
    Reduced,  // let a JPEG decoder skip detail the thumbnail cannot show, as long as the
              // thumbnail's size stays what the full picture gives
};

// Whether a decoder recognises the content of the file and its headers stay within the bounds
// (a JPEG's scans are left to the thumbnail maker: this reads no more than the headers).
bool IsRecognisedPicture(const QString& path);

// The picture decoded into a 24-bit bitmap shrunk to fit maxW x maxH, or a null image.
QImage MakeThumbnailBitmap(const QString& path, int maxW, int maxH, DecodeScale scale);

StoredThumbnail MakeStoredThumbnail(const QString& path, int maxW, int maxH,
                                    DecodeScale scale = DecodeScale::Reduced);

} // namespace ZOVed
