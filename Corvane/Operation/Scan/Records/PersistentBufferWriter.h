#pragma once
// Builds the content of one persistent buffer: little-endian numbers and counted texts, packed,
// each field right behind the previous one. The content grows as needed, and the block handed
// out is sized from it, so no writer can run past its block.
//
// Texts are stored as an unsigned 32-bit byte count n followed by n bytes: the text and one zero
// unit. For a wide text n = 2 * units + 2 (UTF-16LE); for an 8-bit text n = bytes + 1.
#include <cstdint>
#include <span>
#include <string_view>

#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"

namespace Corvane {

class PersistentBufferWriter {
public:
    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteI32(std::int32_t value);
    void WriteI64(std::int64_t value);
    void WriteWideText(std::u16string_view text);
    void WriteText(std::string_view text);

    // What has been written so far.
    std::span<const std::uint8_t> Bytes() const { return buffer_.Content(); }

    // Hands the content over as a new persistent buffer (free it with FreePersistentBuffer) and
    // leaves the writer empty. Null when a text was too long for its 32-bit count, or when the
    // memory cannot be had.
    void* Release();

private:
    void WriteLittleEndian(std::uint64_t value, int width);
    // Writes the byte count of a text of `units` units of `unitSize` bytes plus its zero unit;
    // false (and nothing written) when that count does not fit into 32 bits.
    bool WriteTextCount(std::size_t units, std::size_t unitSize);

    // Appends bytes; false when the memory could not be had (Release then gives null).
    void Append(const void* bytes, std::size_t count);

    PersistentBufferBuilder buffer_;
    bool textTooLong_ = false;
};

} // namespace Corvane
