/*
 * Finds markers by moving to each 0xFF and reading the byte after it. NextMarker builds on
 * SkipToFF, and SkipEntropyCodedData builds on NextMarker, so a scan's data is passed over without
 * being decoded.
 */
#include "ZOVed/Thumbs/JpegMarkerStream.h"

#include <cstring>

namespace ZOVed {

int JpegMarkerStream::Word()
{
    const int high = Next();
    const int low = Next();
    return high < 0 || low < 0 ? -1 : high << 8 | low;
}

int JpegMarkerStream::NextMarker()
{
    for (;;) {
        if (!SkipToFF()) {
            return -1;
        }
        int code = Next();
        while (code == 0xFF) {
            code = Next();
        }
        // A zero after 0xFF is a stuffed byte inside entropy-coded data, so the search goes on. At
        // the end of the data, -1 is returned here.
        if (code != 0) {
            return code;
        }
    }
}

int JpegMarkerStream::SkipEntropyCodedData()
{
    for (;;) {
        const int marker = NextMarker();
        if (!IsRestart(marker)) {
            return marker;
        }
    }
}

bool JpegMarkerStream::SkipToFF()
{
    for (;;) {
        const std::span<const char> ahead = Ahead();
        if (ahead.empty()) {
            return false;
        }
        const void* found = std::memchr(ahead.data(), 0xFF, ahead.size());
        if (found != nullptr) {
            Take(static_cast<const char*>(found) - ahead.data() + 1);
            return true;
        }
        Take(static_cast<qint64>(ahead.size()));
    }
}

} // namespace ZOVed
