/*
 * Reads little-endian numbers and counted texts from a byte span by moving an offset forward. Take
 * is the only step that advances the offset, and it refuses any count larger than what is left.
 * Once one read fails, failed_ stays set, so every later read fails as well.
 */
#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"

#include <algorithm>

namespace Corvane {

bool PersistentBufferReader::Fail()
{
    // Returns false so that a read can fail and report it in one statement.
    failed_ = true;
    return false;
}

std::span<const std::uint8_t> PersistentBufferReader::Take(std::size_t count)
{
    // Comparing with Remaining() instead of adding to offset_ means a huge count cannot wrap
    // around past the end.
    if (failed_ || count > Remaining()) {
        Fail();
        return {};
    }
    auto taken = bytes_.subspan(offset_, count);
    offset_ += count;
    return taken;
}

template <typename T>
bool PersistentBufferReader::ReadLittleEndian(T& value)
{
    auto bytes = Take(sizeof(T));
    if (failed_) {
        return false;
    }
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // The lowest byte comes first: FE FF FF FF read as an int32 becomes 0xFFFFFFFE, which is
        // -2.
        raw |= std::uint64_t(bytes[i]) << (8 * i);
    }
    // Conversion to a narrower or signed type keeps the low bits: two's complement.
    value = static_cast<T>(raw);
    return true;
}

bool PersistentBufferReader::ReadU16(std::uint16_t& value) { return ReadLittleEndian(value); }

bool PersistentBufferReader::ReadU32(std::uint32_t& value) { return ReadLittleEndian(value); }

bool PersistentBufferReader::ReadI32(std::int32_t& value) { return ReadLittleEndian(value); }

bool PersistentBufferReader::ReadI64(std::int64_t& value) { return ReadLittleEndian(value); }

bool PersistentBufferReader::ReadWideText(std::u16string& text)
{
    std::uint32_t count = 0;
    if (!ReadU32(count)) {
        return false;
    }
    // All n bytes are consumed even when the zero unit comes early, so the next field starts right
    // after the stored count.
    auto stored = Take(count);
    if (failed_ || count % 2 != 0) {
        return Fail();
    }
    std::u16string units(count / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Each unit is the low byte followed by the high byte, which is UTF-16LE.
        units[i] = static_cast<char16_t>(stored[2 * i] | stored[2 * i + 1] << 8);
    }
    const auto zero = units.find(u'\0');
    if (zero == std::u16string::npos) {
        return Fail();
    }
    // Units after the first zero are dropped.
    units.resize(zero);
    text = std::move(units);
    return true;
}

bool PersistentBufferReader::ReadText(std::string& text)
{
    std::uint32_t count = 0;
    if (!ReadU32(count)) {
        return false;
    }
    auto stored = Take(count);
    // On a failed Take the span is empty, so find gives end and the read fails.
    const auto zero = std::find(stored.begin(), stored.end(), std::uint8_t{0});
    if (failed_ || zero == stored.end()) {
        return Fail();
    }
    text.assign(stored.begin(), zero);
    return true;
}

} // namespace Corvane
