#include "PlatformStandIns/MobileDevice/CFBridge.h"

#include <memory>
#include <vector>

namespace StandIn {

std::optional<std::string> CFBridge::Text(CFStringRef string)
{
    if (string == nullptr)
        return std::nullopt;
    const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string) + 1, kCFStringEncodingUTF8);
    if (size <= 0)
        return std::nullopt;
    std::vector<char> buffer(static_cast<size_t>(size));
    if (!CFStringGetCString(string, buffer.data(), size, kCFStringEncodingUTF8))
        return std::nullopt;
    return std::string(buffer.data());
}

CFStringRef CFBridge::MakeString(const std::string& text)
{
    return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

CFTypeRef CFBridge::MakeValue(plist_t node)
{
    // Handing the value over as a binary property list keeps one converter, CoreFoundation's.
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    if (bytes == nullptr)
        return nullptr;
    const std::unique_ptr<char, decltype(&plist_to_bin_free)> owner(bytes, &plist_to_bin_free);
    const CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(bytes), length);
    if (data == nullptr)
        return nullptr;
    const CFPropertyListRef value = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, nullptr);
    CFRelease(data);
    return value;
}

}  // namespace StandIn
