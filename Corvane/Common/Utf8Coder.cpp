/*
 * Single-character steps of a lenient UTF-8 coder; decoding and encoding use the same bit layout,
 * so 0xC3 0xA9 decodes to 0xE9 and 0xE9 encodes back to those two bytes.
 */
#include "Corvane/Common/Utf8Coder.h"

namespace Corvane {

char32_t Utf8DecodeChar(const char*& cursor, const char* end)
{
    // The cursor must be before `end`: the lead byte is read without a check.
    const auto lead = static_cast<unsigned char>(*cursor++);
    int continuations = 0;
    char32_t value = lead;
    if ((lead & 0xE0) == 0xC0) {
        continuations = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        continuations = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        continuations = 3;
        value = lead & 0x07;
    }
    for (int i = 0; i < continuations; ++i) {
        const auto next = cursor < end ? static_cast<unsigned char>(*cursor++) : 0;
        // Only the low six bits of each following byte are kept, whatever its top bits.
        value = (value << 6) | (next & 0x3F);
    }
    return value;
}

void Utf8EncodeChar(char32_t value, std::string& out)
{
    auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (value < 0x80) {
        put(value);
    } else if (value < 0x800) {
        put(0xC0 | (value >> 6));
        put(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        put(0xE0 | (value >> 12));
        put(0x80 | ((value >> 6) & 0x3F));
        put(0x80 | (value & 0x3F));
    } else {
        put(0xF0 | (value >> 18));
        put(0x80 | ((value >> 12) & 0x3F));
        put(0x80 | ((value >> 6) & 0x3F));
        put(0x80 | (value & 0x3F));
    }
}

} // namespace Corvane
