#pragma once
// Turning a picture file into a stored thumbnail: decode (the format found from the content,
// not the name), shrink with the box filter to fit the bound, and compress as JPEG of quality 80.
// Only regular files are opened, and a picture whose bytes would cost more than the bounds of
// PictureBounds.h is refused before it is decoded, as if it failed to decode.
#include "ZOVed/Thumbs/PictureOutcome.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace ZOVed {

struct StoredThumbnail {
    QByteArray Jpeg;  // empty when the file could not be read or decoded, or was refused
    QSize Size;       // of the stored thumbnail
    PictureOutcome Outcome = PictureOutcome::Unreadable;
};

struct ThumbnailBitmap {
    QImage Bitmap;  // 24-bit, shrunk to fit; null unless the outcome is Made
    PictureOutcome Outcome = PictureOutcome::Unreadable;
};

enum class DecodeScale {
    Full,     // decode every source pixel
    Reduced,  // let a JPEG decoder skip detail the thumbnail cannot show, as long as the
              // thumbnail's size stays what the full picture gives
};

// Whether a decoder recognises the content of the regular file by its header check, from the
// first few kilobytes of the file only, whatever its size: the listing runs this for every item
// on the interface thread. The bounds are left to the thumbnail maker, so a picture too costly
// for a thumbnail is still listed.
bool IsRecognisedPicture(const QString& path);

// The picture decoded into a 24-bit bitmap shrunk to fit maxW x maxH.
ThumbnailBitmap MakeThumbnailBitmap(const QString& path, int maxW, int maxH, DecodeScale scale);

StoredThumbnail MakeStoredThumbnail(const QString& path, int maxW, int maxH,
                                    DecodeScale scale = DecodeScale::Reduced);

} // namespace ZOVed
