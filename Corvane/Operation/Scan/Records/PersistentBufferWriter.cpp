/*
 * Packs numbers and texts one after another into a PersistentBufferBuilder. Append does not report
 * failure; the builder remembers it, and Release then gives null. A text too long for its 32-bit
 * count sets textTooLong_, and Release turns that into null too.
 */
#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"

#include <cstring>
#include <limits>

namespace Corvane {

void PersistentBufferWriter::Append(const void* bytes, std::size_t count)
{
    if (std::uint8_t* at = buffer_.Extend(count); at != nullptr && count > 0) {
        std::memcpy(at, bytes, count);
    }
}

void PersistentBufferWriter::WriteLittleEndian(std::uint64_t value, int width)
{
    std::uint8_t bytes[sizeof value];
    for (int i = 0; i < width; ++i) {
        // The lowest byte is written first: 0x01020304 at width 4 gives 04 03 02 01.
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    Append(bytes, static_cast<std::size_t>(width));
}

void PersistentBufferWriter::WriteU8(std::uint8_t value) { Append(&value, 1); }

void PersistentBufferWriter::WriteU16(std::uint16_t value) { WriteLittleEndian(value, 2); }

void PersistentBufferWriter::WriteU32(std::uint32_t value) { WriteLittleEndian(value, 4); }

void PersistentBufferWriter::WriteI32(std::int32_t value)
{
    // The cast keeps the two's complement bits: -1 is written as FF FF FF FF.
    WriteLittleEndian(static_cast<std::uint32_t>(value), 4);
}

void PersistentBufferWriter::WriteI64(std::int64_t value)
{
    WriteLittleEndian(static_cast<std::uint64_t>(value), 8);
}

bool PersistentBufferWriter::WriteTextCount(std::size_t units, std::size_t unitSize)
{
    // The count covers the text and its zero unit.
    constexpr std::size_t maxCount = std::numeric_limits<std::uint32_t>::max();
    // The limit for wide text is 2147483646 units, giving a count of 4294967294; for 8-bit text it
    // is 4294967294 bytes, giving 4294967295.
    if (units > maxCount / unitSize - 1) {
        textTooLong_ = true;
        return false;
    }
    WriteU32(static_cast<std::uint32_t>((units + 1) * unitSize));
    return true;
}

void PersistentBufferWriter::WriteWideText(std::u16string_view text)
{
    // When the count does not fit, nothing of the text is written and the buffer is dropped at
    // Release.
    if (!WriteTextCount(text.size(), 2)) {
        return;
    }
    // One Extend covers every unit and the zero unit, so the whole text is written in one place.
    std::uint8_t* out = buffer_.Extend(2 * (text.size() + 1));
    if (out == nullptr) {
        return;
    }
    for (char16_t unit : text) {
        *out++ = static_cast<std::uint8_t>(unit);
        *out++ = static_cast<std::uint8_t>(unit >> 8);
    }
    out[0] = 0;
    out[1] = 0;
}

void PersistentBufferWriter::WriteText(std::string_view text)
{
    if (!WriteTextCount(text.size(), 1)) {
        return;
    }
    Append(text.data(), text.size());
    WriteU8(0);
}

void* PersistentBufferWriter::Release()
{
    void* buffer = buffer_.Release();
    // A too-long text leaves the content without its fields, so the finished block is freed and
    // null is returned.
    if (textTooLong_) {
        FreePersistentBuffer(buffer);
        buffer = nullptr;
    }
    // The flag is reset so the emptied writer can be used again.
    textTooLong_ = false;
    return buffer;
}

} // namespace Corvane
