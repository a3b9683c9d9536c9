#pragma once
// What a PNG's chunks say about the cost of decoding it, found by walking them as the PNG library
// reads them and inflating the compressed ones into nothing: the size the header claims, how
// many bytes its pixel data inflates to beside how many its rows take, and how many bytes of
// text and colour profile the library would inflate and keep. The bytes are untrusted: the walk
// reads the file once, front to back, and stops inflating once a stream is past its bound.
#include <QtGlobal>

#include <optional>

class QIODevice;

namespace ZOVed {

struct PngLayout {
    int Width = 0;  // as the header claims
    int Height = 0;
    qint64 RowBytes = 0;       // what the rows take once inflated, filter bytes included
    qint64 InflatedBytes = 0;  // what the pixel data inflates to, up to RowBytes + 1 (0 when
                               // RowBytes are past their bound: nothing is inflated then)
    qint64 TextBytes = 0;      // text and profile, inflated, up to the bound asked for + 1
};

// The layout read from the device's current position, or none when the library would refuse
// the bytes before inflating any: no signature, or a first chunk that is no valid header.
// Nothing is inflated when the rows would take more than `mostRowBytes`, and inflating the text
// stops once `mostTextBytes` are passed.
std::optional<PngLayout> ReadPngLayout(QIODevice& device, qint64 mostRowBytes, qint64 mostTextBytes);

} // namespace ZOVed
