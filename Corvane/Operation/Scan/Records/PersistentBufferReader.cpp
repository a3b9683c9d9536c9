#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"

#include <algorithm>

namespace Corvane {

bool PersistentBufferReader::Fail()
{
    failed_ = true;
    return false;
}

std::span<const std::uint8_t> PersistentBufferReader::Take(std::size_t count)
{
    if (failed_ || count > Remaining()) {
        Fail();
        return {};
    }
    auto taken = bytes_.subspan(offset_, count);
    offset_ += count;
    return taken;
}

bool PersistentBufferReader::ReadLittleEndian(std::uint64_t& value, std::size_t width)
{
    auto bytes = Take(width);
    if (failed_) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= std::uint64_t(bytes[i]) << (8 * i);
    }
    return true;
}

bool PersistentBufferReader::ReadU16(std::uint16_t& value)
{
    std::uint64_t raw = 0;
    if (!ReadLittleEndian(raw, 2)) {
        return false;
    }
    value = static_cast<std::uint16_t>(raw);
    return true;
}

bool PersistentBufferReader::ReadU32(std::uint32_t& value)
{
    std::uint64_t raw = 0;
    if (!ReadLittleEndian(raw, 4)) {
        return false;
    }
    value = static_cast<std::uint32_t>(raw);
    return true;
}

bool PersistentBufferReader::ReadI32(std::int32_t& value)
{
    std::uint32_t raw = 0;
    if (!ReadU32(raw)) {
        return false;
    }
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool PersistentBufferReader::ReadI64(std::int64_t& value)
{
    std::uint64_t raw = 0;
    if (!ReadLittleEndian(raw, 8)) {
        return false;
    }
    value = static_cast<std::int64_t>(raw);
    return true;
}

bool PersistentBufferReader::ReadWideText(std::u16string& text)
{
    std::uint32_t count = 0;
    if (!ReadU32(count)) {
        return false;
    }
    auto stored = Take(count);
    if (failed_ || count % 2 != 0) {
        return Fail();
    }
    std::u16string units(count / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(stored[2 * i] | stored[2 * i + 1] << 8);
    }
    const auto zero = units.find(u'\0');
    if (zero == std::u16string::npos) {
        return Fail();
    }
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
    const auto zero = std::find(stored.begin(), stored.end(), std::uint8_t{0});
    if (failed_ || zero == stored.end()) {
        return Fail();
    }
    text.assign(stored.begin(), zero);
    return true;
}

} // namespace Corvane
