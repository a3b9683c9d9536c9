#pragma once
// A JPEG file read front to back through a buffer of its own, with the JPEG library's rules for
// finding markers: what lies between segments is passed over up to the next 0xFF, fill bytes
// 0xFF are passed over, and 0xFF 0x00 inside entropy-coded data is a stuffed zero, not a marker.
// Every read says when the data has ended; nothing is read twice.
#include <QtGlobal>

#include <array>

class QIODevice;

namespace ZOVed {

class JpegMarkerStream {
public:
    explicit JpegMarkerStream(QIODevice& device) : device_(device) {}

    static bool IsRestart(int marker) { return marker >= 0xD0 && marker <= 0xD7; }

    // The next byte, or -1 at the end of the data.
    int Next();
    // A big-endian 16-bit number, or -1 at the end of the data.
    int Word();
    // False when the data ends first.
    bool Skip(qint64 count);
    // The code of the next marker, or -1 at the end of the data.
    int NextMarker();
    // Passes over a scan's entropy-coded data, restart markers included; the marker that ends
    // it, or -1 at the end of the data.
    int SkipEntropyCodedData();

private:
    bool Fill();
    // Leaves the stream just after the next 0xFF; false when there is none.
    bool SkipToFF();

    QIODevice& device_;
    std::array<char, 64 * 1024> buffer_{};
    qint64 at_ = 0;
    qint64 end_ = 0;
};

} // namespace ZOVed
