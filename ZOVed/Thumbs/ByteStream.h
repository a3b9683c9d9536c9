#pragma once
// A file read front to back through a buffer of its own, so that a reader of many small pieces
// (the JPEG walk's segments, libspng's reads of a few kilobytes) asks the device for a block at a
// time instead of a few bytes, a seek and a size query for each. Every read says when the data
// has ended; nothing is read twice.
#include <QtGlobal>

#include <array>
#include <functional>
#include <span>

class QIODevice;

namespace ZOVed {

class ByteStream {
public:
    explicit ByteStream(QIODevice& device) : device_(device) {}

    // The next byte, or -1 at the end of the data.
    int Next();
    // False when the data ends first.
    bool Skip(qint64 count);
    // Fills `to` whole; false when the data ends first.
    bool Read(std::span<char> to);

protected:
    // The bytes read ahead and not yet taken, reading a block when there are none; empty only at
    // the end of the data. Take(count) then takes the first `count` of them, never more.
    std::span<const char> Ahead();
    void Take(qint64 count) { at_ += count; }

private:
    bool Fill();
    // Hands the next `count` bytes to `take` a block at a time, until the data ends; the bytes
    // handed over.
    qint64 Pass(qint64 count, const std::function<void(std::span<const char>)>& take);

    QIODevice& device_;
    std::array<char, 64 * 1024> buffer_{};
    qint64 at_ = 0;
    qint64 end_ = 0;
};

} // namespace ZOVed
