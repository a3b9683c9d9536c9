#include "ZOVed/Thumbs/ByteStream.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace ZOVed {

int ByteStream::Next()
{
    if (at_ == end_ && !Fill()) {
        return -1;
    }
    return static_cast<unsigned char>(buffer_[static_cast<std::size_t>(at_++)]);
}

bool ByteStream::Skip(qint64 count)
{
    while (count > 0) {
        const std::span<const char> ahead = Ahead();
        if (ahead.empty()) {
            return false;
        }
        const qint64 step = std::min(count, static_cast<qint64>(ahead.size()));
        Take(step);
        count -= step;
    }
    return true;
}

bool ByteStream::Read(std::span<char> to)
{
    while (!to.empty()) {
        const std::span<const char> ahead = Ahead();
        if (ahead.empty()) {
            return false;
        }
        const std::size_t step = std::min(to.size(), ahead.size());
        std::memcpy(to.data(), ahead.data(), step);
        Take(static_cast<qint64>(step));
        to = to.subspan(step);
    }
    return true;
}

std::span<const char> ByteStream::Ahead()
{
    if (at_ == end_ && !Fill()) {
        return {};
    }
    return {buffer_.data() + at_, static_cast<std::size_t>(end_ - at_)};
}

bool ByteStream::Fill()
{
    const qint64 read = device_.read(buffer_.data(), static_cast<qint64>(buffer_.size()));
    at_ = 0;
    end_ = std::max<qint64>(read, 0);
    return end_ > 0;
}

} // namespace ZOVed
