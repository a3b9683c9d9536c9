#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"

#include <limits>

#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"

namespace Corvane {

void PersistentBufferWriter::WriteLittleEndian(std::uint64_t value, int width)
{
    std::uint8_t bytes[sizeof value];
    for (int i = 0; i < width; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    bytes_.insert(bytes_.end(), bytes, bytes + width);
}

void PersistentBufferWriter::WriteU8(std::uint8_t value) { bytes_.push_back(value); }

void PersistentBufferWriter::WriteU16(std::uint16_t value) { WriteLittleEndian(value, 2); }

void PersistentBufferWriter::WriteU32(std::uint32_t value) { WriteLittleEndian(value, 4); }

void PersistentBufferWriter::WriteI32(std::int32_t value)
{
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
    if (units > maxCount / unitSize - 1) {
        textTooLong_ = true;
        return false;
    }
    WriteU32(static_cast<std::uint32_t>((units + 1) * unitSize));
    return true;
}

void PersistentBufferWriter::WriteWideText(std::u16string_view text)
{
    if (!WriteTextCount(text.size(), 2)) {
        return;
    }
    // The units go in with one size check; the zero unit stays from the resize.
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 2 * (text.size() + 1));
    std::uint8_t* out = bytes_.data() + at;
    for (char16_t unit : text) {
        *out++ = static_cast<std::uint8_t>(unit);
        *out++ = static_cast<std::uint8_t>(unit >> 8);
    }
}

void PersistentBufferWriter::WriteText(std::string_view text)
{
    if (!WriteTextCount(text.size(), 1)) {
        return;
    }
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
}

void* PersistentBufferWriter::Release()
{
    void* buffer = textTooLong_ ? nullptr : AllocatePersistentBuffer(bytes_);
    bytes_.clear();
    textTooLong_ = false;
    return buffer;
}

} // namespace Corvane
