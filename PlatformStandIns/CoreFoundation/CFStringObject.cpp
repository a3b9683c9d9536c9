#include "PlatformStandIns/CoreFoundation/CFStringObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace StandIn {

namespace {

// The UTF-16 units of a UTF-8 text, or nothing when the text is not valid UTF-8 (overlong forms,
// surrogates and values beyond U+10FFFF included).
std::optional<std::vector<uint16_t>> Utf16Units(std::string_view text)
{
    std::vector<uint16_t> units;
    units.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                           : (lead & 0xF8) == 0xF0 ? 3 : 4;
        if (extra == 4 || extra >= text.size() - i)
            return std::nullopt;
        char32_t codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return std::nullopt;
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (codePoint >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(codePoint));
        }
        i += extra + 1;
    }
    return units;
}

}  // namespace

CFStringObject::CFStringObject(std::string text, CFIndex units, Lifetime stringLifetime)
    : CFObject(kKind, stringLifetime), utf8(std::move(text)), utf16Length(units)
{
}

const CFStringObject* CFStringObject::Create(std::string_view text)
{
    const auto units = Utf16Units(text);
    if (!units)
        return nullptr;
    return new CFStringObject(std::string(text), static_cast<CFIndex>(units->size()), Lifetime::Counted);
}

const CFStringObject* CFStringObject::Constant(std::string_view text)
{
    // Constant strings live as long as the library; the table owns them.
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<const CFStringObject>, std::less<>> constants;
    const std::lock_guard guard(lock);
    if (const auto found = constants.find(text); found != constants.end())
        return found->second.get();
    const auto units = Utf16Units(text);
    if (!units)
        return nullptr;
    auto& slot = constants[std::string(text)];
    slot.reset(new CFStringObject(std::string(text), static_cast<CFIndex>(units->size()), Lifetime::Immortal));
    return slot.get();
}

std::optional<uint16_t> CFStringObject::Utf16UnitAt(CFIndex index) const
{
    if (index < 0 || index >= utf16Length)
        return std::nullopt;
    return (*Utf16Units(utf8))[static_cast<size_t>(index)];
}

}  // namespace StandIn
