#pragma once
// PNG thumbnails, decoded by libspng with its own limits switched on, since the files come from
// the device: the header is checked against the side and pixel bounds before any pixel memory
// is taken, the chunks kept beside the pixels (text, profile, EXIF, unknown ones) are capped in
// bytes and in number, the pixel data is inflated only as far as the rows need and nothing after
// it is read. Rows are decoded one at a time straight into the box filter, so no picture is ever
// held at full size, interlaced or not.
#include "ZOVed/Thumbs/PictureOutcome.h"

#include <QImage>

#include <spng.h>

#include <cstddef>

class QIODevice;

namespace ZOVed {

struct PngThumbnail {
    QImage Bitmap;  // 24-bit, shrunk to fit; null unless the outcome is Made
    PictureOutcome Outcome = PictureOutcome::Undecodable;
    std::size_t PeakDecoderBytes = 0;  // the most the decoder held at once
};

// Switches the decoder's limits on, as the thumbnails have them; false when libspng refuses one.
// The pixel bounds are checked from the header (PictureBounds::PngAllowed).
bool SetPngLimits(spng_ctx* context);

// The PNG read from the device's current position, shrunk to fit maxW x maxH.
PngThumbnail DecodePngThumbnail(QIODevice& device, int maxW, int maxH);

} // namespace ZOVed
