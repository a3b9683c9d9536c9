#pragma once

#include <optional>
#include <string>

#include "Corvane/Common/PlistOwner.h"
#include "PlatformStandIns/CoreFoundation/CoreFoundationApi.h"

namespace StandIn {

// The device library's way to the CoreFoundation stand-in: it uses CoreFoundation.dll's own C
// interface, so every object it hands out is made, counted and released by that library alone.
class CFBridge {
public:
    // The UTF-8 text of a string, or nothing for null or a non-string.
    static std::optional<std::string> Text(CFStringRef string);
    // A new string, or null.
    static CFStringRef MakeString(const std::string& text);
    // A new CF object with the value of the node (string, number, boolean, dictionary ...), or null.
    static CFTypeRef MakeValue(plist_t node);
};

}  // namespace StandIn
