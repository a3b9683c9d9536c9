#pragma once
// What a BMP's headers say about its pixel data, read as Qt's BMP decoder reads them: the size
// they claim, how each row is stored and where the decoder reads the first one. The decoder
// leaves the rows the file ends before as they were in memory, so an uncompressed BMP is decoded
// only when its file holds every row (PictureBounds::BmpAllowed). The bytes are untrusted: only
// the headers are read, and every number is taken as it comes.
#include <QtGlobal>

#include <optional>

class QIODevice;

namespace ZOVed {

struct BmpLayout {
    int Width = 0;               // as the header claims
    int Height = 0;              // negative when the rows run from the top
    int BitsPerPixel = 0;
    bool RunLength = false;      // RLE8 or RLE4 codes, whose bytes say nothing of the rows they fill
    qint64 PixelDataStart = 0;   // where the decoder reads the first row: the offset the header
                                 // gives, or the end of the headers, colour masks and colour
                                 // table when that lies further
};

// The layout read from the device's current position, or none when the headers are cut short,
// are no BMP's, or are of a size the decoder would misread.
std::optional<BmpLayout> ReadBmpLayout(QIODevice& device);

} // namespace ZOVed
