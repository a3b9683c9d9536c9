/*
 * Moves values between std::string or plist nodes and CoreFoundation objects. Text copies a
 * CFString out as UTF-8; MakeString and MakeValue create new objects under the Create rule, so
 * their callers release them.
 */
#include "PlatformStandIns/MobileDevice/CFBridge.h"

#include <vector>

#include "PlatformStandIns/PlistBytes.h"

namespace StandIn {

std::optional<std::string> CFBridge::Text(CFStringRef string)
{
    if (string == nullptr)
        return std::nullopt;
    // The length plus one leaves room for the terminating NUL, and the maximum size for UTF-8
    // covers the widest encoding of every character.
    const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string) + 1, kCFStringEncodingUTF8);
    if (size <= 0)
        return std::nullopt;
    std::vector<char> buffer(static_cast<size_t>(size));
    if (!CFStringGetCString(string, buffer.data(), size, kCFStringEncodingUTF8))
        return std::nullopt;
    // The string ends at the NUL that CFStringGetCString wrote.
    return std::string(buffer.data());
}

CFStringRef CFBridge::MakeString(const std::string& text)
{
    return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

CFTypeRef CFBridge::MakeValue(plist_t node)
{
    // Handing the value over as a binary property list keeps one converter, CoreFoundation's.
    const std::string bytes = PlistToBinary(node);
    const CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                        static_cast<CFIndex>(bytes.size()));
    if (data == nullptr)
        return nullptr;
    // Null when the bytes cannot be parsed; the data object is released in both cases.
    const CFPropertyListRef value = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, nullptr);
    CFRelease(data);
    return value;
}

}  // namespace StandIn
