#include "ZOVed/Thumbs/JpegMarkerStream.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace ZOVed {

int JpegMarkerStream::Next()
{
    if (at_ == end_ && !Fill()) {
        return -1;
    }
    return static_cast<unsigned char>(buffer_[static_cast<std::size_t>(at_++)]);
}

int JpegMarkerStream::Word()
{
    const int high = Next();
    const int low = Next();
    return high < 0 || low < 0 ? -1 : high << 8 | low;
}

bool JpegMarkerStream::Skip(qint64 count)
{
    while (count > 0) {
        if (at_ == end_ && !Fill()) {
            return false;
        }
        const qint64 step = std::min(count, end_ - at_);
        at_ += step;
        count -= step;
    }
    return true;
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

bool JpegMarkerStream::Fill()
{
    const qint64 read = device_.read(buffer_.data(), static_cast<qint64>(buffer_.size()));
    at_ = 0;
    end_ = std::max<qint64>(read, 0);
    return end_ > 0;
}

bool JpegMarkerStream::SkipToFF()
{
    for (;;) {
        if (at_ == end_ && !Fill()) {
            return false;
        }
        const char* from = buffer_.data() + at_;
        const void* found = std::memchr(from, 0xFF, static_cast<std::size_t>(end_ - at_));
        if (found != nullptr) {
            at_ += static_cast<const char*>(found) - from + 1;
            return true;
        }
        at_ = end_;
    }
}

} // namespace ZOVed
