#pragma once
// The strict reading of UTF-8 that CoreFoundation applies to text, for the stand-in that plays it
// and for the engine where it must agree with it.
#include <cstdint>
#include <string_view>

namespace Corvane {

// Calls `emit` with each UTF-16 unit of a UTF-8 text; false as soon as the text is not valid
// UTF-8 (overlong forms, surrogates and values beyond U+10FFFF included).
template <typename Emit>
bool ForEachUtf16Unit(std::string_view text, Emit emit)
{
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                                : (lead & 0xF8) == 0xF0 ? 3 : 4;
        if (extra == 4 || extra >= text.size() - i)
            return false;
        char32_t codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (codePoint < kSmallest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            emit(static_cast<std::uint16_t>(0xD800 + (codePoint >> 10)));
            emit(static_cast<std::uint16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            emit(static_cast<std::uint16_t>(codePoint));
        }
        i += extra + 1;
    }
    return true;
}

} // namespace Corvane
