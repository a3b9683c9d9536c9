#pragma once
// A JPEG file read front to back through a buffer, with the JPEG library's rules for finding
// markers: what lies between segments is passed over up to the next 0xFF, fill bytes 0xFF are
// passed over, and 0xFF 0x00 inside entropy-coded data is a stuffed zero, not a marker.
#include "ZOVed/Thumbs/ByteStream.h"

namespace ZOVed {

class JpegMarkerStream : public ByteStream {
public:
    using ByteStream::ByteStream;

    static bool IsRestart(int marker) { return marker >= 0xD0 && marker <= 0xD7; }

    // A big-endian 16-bit number, or -1 at the end of the data.
    int Word();
    // The code of the next marker, or -1 at the end of the data.
    int NextMarker();
    // Passes over a scan's entropy-coded data, restart markers included; the marker that ends
    // it, or -1 at the end of the data.
    int SkipEntropyCodedData();

private:
    // Leaves the stream just after the next 0xFF; false when there is none.
    bool SkipToFF();
};

} // namespace ZOVed
