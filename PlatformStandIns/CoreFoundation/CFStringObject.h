#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "PlatformStandIns/CoreFoundation/CFObject.h"

namespace StandIn {

// An immutable string, kept as UTF-8; its length and indexes count UTF-16 units, as callers of
// CFStringGetLength expect.
class CFStringObject : public CFObject {
public:
    static constexpr CFKind kKind = CFKind::String;

    // A new string, or null when the text is not valid UTF-8.
    static const CFStringObject* Create(std::string_view utf8);
    // The one immortal string for this text (the same object for the same text), or null when
    // the text is not valid UTF-8.
    static const CFStringObject* Constant(std::string_view utf8);

    const std::string& Utf8() const { return utf8; }
    CFIndex Utf16Length() const { return utf16Length; }
    std::optional<uint16_t> Utf16UnitAt(CFIndex index) const;
    bool IsAscii() const { return static_cast<size_t>(utf16Length) == utf8.size(); }

private:
    CFStringObject(std::string text, CFIndex units, Lifetime stringLifetime);

    std::string utf8;
    CFIndex utf16Length;
};

}  // namespace StandIn
