/*
 * Serves bytes from a 64 KiB buffer that Fill refills from the device whenever it runs dry. Next,
 * Skip and Read all draw on that buffer, and Skip and Read share Pass, which hands over blocks
 * until the count is met or the data ends.
 */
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
    return Pass(count, [](std::span<const char>) {}) == count;
}

bool ByteStream::Read(std::span<char> to)
{
    const auto size = static_cast<qint64>(to.size());
    return Pass(size, [&to](std::span<const char> block) {
               // Moves `to` forward past each block, so the next block lands right after it.
               std::memcpy(to.data(), block.data(), block.size());
               to = to.subspan(block.size());
           }) == size;
}

qint64 ByteStream::Pass(qint64 count, const std::function<void(std::span<const char>)>& take)
{
    qint64 passed = 0;
    while (passed < count) {
        const std::span<const char> ahead = Ahead();
        if (ahead.empty()) {
            break;
        }
        const std::span<const char> block = ahead.first(static_cast<std::size_t>(std::min(
            count - passed, static_cast<qint64>(ahead.size()))));
        Take(static_cast<qint64>(block.size()));
        passed += static_cast<qint64>(block.size());
        take(block);
    }
    return passed;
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
    // A device error, a read of -1, counts as the end of the data, just as a read of nothing does.
    end_ = std::max<qint64>(read, 0);
    return end_ > 0;
}

} // namespace ZOVed
