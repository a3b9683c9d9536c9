#pragma once
// Reads the fields of a persistent buffer's content (see PersistentBufferWriter for the layout)
// without ever reading outside the bytes it was given. The content is untrusted: every count is
// checked against what is left before anything is copied. A failed read marks the reader failed,
// and every later read fails too, so a caller may chain reads and test once.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Corvane {

class PersistentBufferReader {
public:
    explicit PersistentBufferReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool ReadU16(std::uint16_t& value);
    [[nodiscard]] bool ReadU32(std::uint32_t& value);
    [[nodiscard]] bool ReadI32(std::int32_t& value);
    [[nodiscard]] bool ReadI64(std::int64_t& value);
    // A text is what lies before the first zero unit inside its stored byte count; the reader
    // then moves past all n bytes. Fails when n is past the end, is not a whole number of units,
    // or holds no zero unit.
    [[nodiscard]] bool ReadWideText(std::u16string& text);
    [[nodiscard]] bool ReadText(std::string& text);

    std::size_t Remaining() const { return bytes_.size() - offset_; }

private:
    template <typename T>
    bool ReadLittleEndian(T& value);
    // The next `count` bytes, consumed; empty (and the reader failed) when fewer are left.
    std::span<const std::uint8_t> Take(std::size_t count);
    bool Fail();

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

} // namespace Corvane
