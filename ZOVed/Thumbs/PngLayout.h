#pragma once
// What a PNG's chunks say about the cost of decoding it, found by walking them as the PNG library
// reads them and inflating the compressed ones into nothing: the size the header claims, how
// many bytes its pixel data inflates to beside how many its rows take, and how many bytes of
// text and colour profile the library would inflate and keep, and whether a chunk claims more
// bytes than the file holds. The bytes are untrusted: the walk reads the file once, front to
// back, through a buffer, and stops once past any bound.
#include <QtGlobal>

#include <optional>

class QIODevice;

namespace ZOVed {

struct PngLayout {
    int Width = 0;  // as the header claims
    int Height = 0;
    qint64 RowBytes = 0;       // what the rows take once inflated, filter bytes included (0 when
                               // the pixels are past their bound: nothing is worked out then)
    qint64 InflatedBytes = 0;  // what the pixel data inflates to, up to RowBytes + 1 (0 when
                               // RowBytes are past their bound: nothing is inflated then)
    qint64 TextBytes = 0;      // text and profile, inflated, up to the bound asked for + 1
    qint64 Chunks = 0;         // chunks between the header and the end, up to the bound + 1
    bool ChunkPastEnd = false; // a chunk claims more bytes than the file holds (the library
                               // allocates what some chunks claim before it finds the bytes
                               // missing, and decodes no file cut short)
};

// Where the walk stops working: past any of these the picture is refused whatever follows, so
// the walk stops there too.
struct PngLimits {
    qint64 MostPixels = 0;     // nothing is worked out for a header that claims more
    qint64 MostRowBytes = 0;   // nothing is inflated when the rows would take more
    qint64 MostTextBytes = 0;  // inflating the text stops once past this
    qint64 MostChunks = 0;     // the walk stops once past this many chunks
};

// The layout read from the device's current position, or none when the library would refuse
// the bytes before inflating any: no signature, or a first chunk that is no valid header.
std::optional<PngLayout> ReadPngLayout(QIODevice& device, const PngLimits& limits);

} // namespace ZOVed
