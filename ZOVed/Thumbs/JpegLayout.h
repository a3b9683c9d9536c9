#pragma once
// What a JPEG's markers say about the cost of decoding it, found by walking the markers as the
// JPEG library reads them, without decoding anything: the size the frame header claims, whether
// the decoder must keep coefficients for the whole picture, and the work of every scan. The
// bytes are untrusted: every length is checked before use, and the walk reads the file once,
// front to back, a block at a time.
#include <QtGlobal>

#include <optional>

class QIODevice;

namespace ZOVed {

struct JpegLayout {
    int Width = 0;                // as the frame header claims
    int Height = 0;
    bool Progressive = false;
    // The decoder keeps every coefficient of the picture when its scans do not each finish a
    // part of it: a progressive picture, or one whose first scan leaves components out.
    bool WholeImageBuffered = false;
    qint64 CoefficientBytes = 0;  // what such a buffer takes
    int Scans = 0;
    qint64 ScanBlocks = 0;        // 8x8 blocks the scans decode, summed over every scan
    int MetadataSegments = 0;     // comments and application segments
    qint64 MetadataBytes = 0;     // their data, as their lengths claim it
};

// The layout read from the device's current position, or none when the library would refuse
// the bytes before decoding a block: no start of image, a frame header it does not decode (not
// 8-bit Huffman or arithmetic, sequential or progressive) or that is malformed, a second frame,
// a scan before the frame or naming a component the frame lacks, a reserved marker.
std::optional<JpegLayout> ReadJpegLayout(QIODevice& device);

} // namespace ZOVed
