/*
 * Walks a JPEG's markers front to back without decoding the entropy-coded data. From its one frame
 * header and its scan headers it keeps what decoding would cost: the size, the coefficient bytes
 * of a decoder that buffers the whole image, the blocks the scans cover, and the count and bytes
 * of the metadata segments. A scan header is read only after the frame, whose components it looks
 * up by id. Any header outside the ranges checked here refuses the whole picture.
 */
#include "ZOVed/Thumbs/JpegLayout.h"

#include "ZOVed/Thumbs/JpegMarkerStream.h"

#include <algorithm>
#include <vector>

namespace ZOVed {

namespace {

constexpr int kSOI = 0xD8;
constexpr int kEOI = 0xD9;
constexpr int kSOS = 0xDA;
constexpr int kTEM = 0x01;
constexpr int kMostComponents = 10;       // in a frame, as the library allows
constexpr int kMostComponentsInScan = 4;
constexpr int kMostSamplingFactor = 4;
constexpr int kBlockSide = 8;
constexpr qint64 kBlockBytes = 64 * 2;    // 64 coefficients of 16 bits

// Frame headers the library decodes: 8-bit sequential or progressive, Huffman or arithmetic.
bool IsDecodedFrame(int marker)
{
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
}

// Application data and comments.
bool IsMetadata(int marker)
{
    return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

// Segments with a length that the library reads or skips: tables, restart interval, line
// count, application data and comments.
bool IsSegmentWithLength(int marker)
{
    return marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDC || marker == 0xDD ||
           IsMetadata(marker);
}

struct Component {
    int id = 0;
    qint64 blocks = 0;  // as the decoder stores them: whole sampling units
};

struct Frame {
    bool read = false;
    std::vector<Component> components;
};

qint64 CeilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

// The header's length must match its component count exactly. Each side is rounded up to whole
// 8-pixel blocks and then to whole sampling units, as the decoder stores them.
bool ReadFrame(JpegMarkerStream& in, int marker, Frame& frame, JpegLayout& layout)
{
    const int length = in.Word();
    const int precision = in.Next();
    const int height = in.Word();
    const int width = in.Word();
    const int count = in.Next();
    if (count < 1 || count > kMostComponents || length != 8 + 3 * count || precision != 8 || height < 1 || width < 1) {
        return false;
    }
    struct Sampling {
        int id, h, v;
    };
    std::vector<Sampling> sampling;
    int maxH = 1;
    int maxV = 1;
    for (int i = 0; i < count; ++i) {
        const int id = in.Next();
        const int factors = in.Next();
        const int table = in.Next();
        const int h = factors >> 4;
        const int v = factors & 0x0F;
        if (table < 0 || h < 1 || h > kMostSamplingFactor || v < 1 || v > kMostSamplingFactor) {
            return false;
        }
        sampling.push_back({id, h, v});
        maxH = std::max(maxH, h);
        maxV = std::max(maxV, v);
    }
    for (const Sampling& s : sampling) {
        // Example: 100 x 75 with Y at 2 x 2 and Cb, Cr at 1 x 1 gives Y 13 x 10 blocks, stored as
        // 14 x 10 = 140. Cb and Cr are 7 x 5 = 35 each, so 210 blocks and 26880 bytes in all.
        const qint64 wide = CeilDiv(CeilDiv(qint64{width} * s.h, maxH), kBlockSide);
        const qint64 high = CeilDiv(CeilDiv(qint64{height} * s.v, maxV), kBlockSide);
        const qint64 blocks = CeilDiv(wide, s.h) * s.h * CeilDiv(high, s.v) * s.v;
        frame.components.push_back({s.id, blocks});
        layout.CoefficientBytes += blocks * kBlockBytes;
    }
    frame.read = true;
    layout.Width = width;
    layout.Height = height;
    layout.Progressive = marker == 0xC2 || marker == 0xCA;
    return true;
}

bool ReadScan(JpegMarkerStream& in, const Frame& frame, JpegLayout& layout)
{
    const int length = in.Word();
    const int count = in.Next();
    if (count < 1 || count > kMostComponentsInScan || length != 6 + 2 * count) {
        return false;
    }
    qint64 blocks = 0;
    std::vector<int> seen;
    for (int i = 0; i < count; ++i) {
        const int id = in.Next();
        const int tables = in.Next();
        const auto component = std::find_if(frame.components.begin(), frame.components.end(),
                                             [id](const Component& c) { return c.id == id; });
        // Every scan component must name a frame component, and only once within the scan.
        if (tables < 0 || component == frame.components.end() || std::find(seen.begin(), seen.end(), id) != seen.end()) {
            return false;
        }
        seen.push_back(id);
        blocks += component->blocks;
    }
    if (!in.Skip(3)) {  // spectral selection and successive approximation
        return false;
    }
    // Only the first scan decides: a progressive frame, or a first scan that leaves out some
    // components, marks the whole image as buffered.
    if (layout.Scans == 0) {
        layout.WholeImageBuffered = layout.Progressive || count < static_cast<int>(frame.components.size());
    }
    ++layout.Scans;
    // Blocks add up over scans, so a progressive picture counts a component's blocks once for each
    // scan that covers it.
    layout.ScanBlocks += blocks;
    return true;
}

} // namespace

std::optional<JpegLayout> ReadJpegLayout(QIODevice& device)
{
    JpegMarkerStream in(device);
    // The start-of-image marker must be the very first two bytes.
    if (in.Next() != 0xFF || in.Next() != kSOI) {
        return std::nullopt;
    }
    Frame frame;
    JpegLayout layout;
    int marker = in.NextMarker();
    // The end of the data ends the picture as an end-of-image marker would: the library makes
    // up the missing rest.
    while (marker >= 0 && marker != kEOI) {
        if (IsDecodedFrame(marker)) {
            if (frame.read || !ReadFrame(in, marker, frame, layout)) {
                return std::nullopt;
            }
            marker = in.NextMarker();
        } else if (marker == kSOS) {
            if (!frame.read || !ReadScan(in, frame, layout)) {
                return std::nullopt;
            }
            marker = in.SkipEntropyCodedData();
        } else if (marker == kTEM || JpegMarkerStream::IsRestart(marker)) {
            marker = in.NextMarker();
        } else if (IsSegmentWithLength(marker)) {
            const int length = in.Word();
            // Lengths 0 and 1 cannot even cover the length's own two bytes.
            if (length >= 0 && length < 2) {
                return std::nullopt;
            }
            if (IsMetadata(marker)) {
                ++layout.MetadataSegments;
                layout.MetadataBytes += std::max(length - 2, 0);  // none when the data ends in the length
            }
            // A negative length, or data ending inside the segment, stops the walk and keeps what
            // was read, as the end of the data does.
            if (length < 0 || !in.Skip(length - 2)) {
                break;
            }
            marker = in.NextMarker();
        } else {
            return std::nullopt;  // a second start of image, a refused frame or a reserved marker
        }
    }
    // Data that ends, or reaches end of image, before any frame header gives nothing.
    if (!frame.read) {
        return std::nullopt;
    }
    return layout;
}

} // namespace ZOVed
