#pragma once
// Writes a Manifest.mbdb byte by byte (big-endian numbers, 16-bit length-prefixed strings), so
// that tests can state every byte the reader sees.
#include <cstdint>
#include <string>
#include <string_view>

class MbdbBytes {
public:
    MbdbBytes& Header() { return Raw(std::string_view("mbdb\x05\x00", 6)); }
    MbdbBytes& Raw(std::string_view bytes)
    {
        bytes_.append(bytes);
        return *this;
    }
    MbdbBytes& U8(std::uint8_t value) { return Number(value, 1); }
    MbdbBytes& U16(std::uint16_t value) { return Number(value, 2); }
    MbdbBytes& U32(std::uint32_t value) { return Number(value, 4); }
    MbdbBytes& U64(std::uint64_t value) { return Number(value, 8); }
    MbdbBytes& String(std::string_view text)
    {
        U16(static_cast<std::uint16_t>(text.size()));
        return Raw(text);
    }

    // A whole record with no properties; numbers that tests do not look at are fixed values.
    MbdbBytes& Record(std::string_view domain, std::string_view path, std::uint64_t size = 0)
    {
        String(domain).String(path).String("").String("").String("");
        U16(0x81A4).U32(0).U32(77).U32(501).U32(501);
        U32(1'500'000'000).U32(1'500'000'001).U32(1'500'000'002);
        return U64(size).U8(4).U8(0);
    }

    const std::string& Bytes() const { return bytes_; }

private:
    MbdbBytes& Number(std::uint64_t value, int width)
    {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<char>((value >> shift) & 0xFF));
        return *this;
    }

    std::string bytes_;
};
