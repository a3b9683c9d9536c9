/*
 * Reads a device's lockdown values through Apple's Core Foundation calls and converts them to
 * texts, numbers and flags. CopyDeviceValue holds each copied object in a CFRef for the length of
 * one typed read. Before every cast, IsOfType compares the object's type id, so a null or
 * mismatched object falls back to an empty text or zero.
 */
#include "Corvane/Device/Apple/CFValues.h"

#include "Corvane/Common/TextConvert.h"
#include "Corvane/Device/Apple/iTunesIntf/CFRef.h"

#include <vector>

namespace Corvane {

namespace {

// Lockdown texts are names and identifiers; anything longer is not a value worth a buffer.
constexpr CFIndex kMaxTextLength = 64 * 1024;

bool IsOfType(CFTypeRef value, CFTypeID (*typeOf)())
{
    return value && AppleApi.CFGetTypeID(value) == typeOf();
}

CFStringRef ConstantString(const char* text)
{
    // Null and empty texts both become a null key or domain, the form used for reading without a
    // domain.
    return text && *text ? AppleApi.CFStringMakeConstantString(text) : nullptr;
}

CFRef CopyDeviceValue(AMDeviceRef device, const char* domain, const char* key)
{
    return CFRef(AppleApi.AMDeviceCopyValue(device, ConstantString(domain), ConstantString(key)));
}

std::int64_t NumberValue(CFTypeRef value)
{
    std::int64_t number = 0;
    // A failed conversion also gives 0, so a result of 0 cannot tell an absent value from a real
    // zero.
    if (!IsOfType(value, AppleApi.CFNumberGetTypeID) ||
        !AppleApi.CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberLongLongType, &number))
        return 0;
    return number;
}

} // namespace

std::u16string CFStringToWString(CFTypeRef value)
{
    if (!IsOfType(value, AppleApi.CFStringGetTypeID))
        return {};
    const auto text = static_cast<CFStringRef>(value);
    const CFIndex length = AppleApi.CFStringGetLength(text);
    if (length < 0 || length > kMaxTextLength)
        return {};
    const CFIndex size = AppleApi.CFStringGetMaximumSizeForEncoding(length + 1, kCFStringEncodingUTF8);
    if (size <= 0)
        return {};
    // The buffer holds one zeroed byte more than CFStringGetCString may fill, so it stays
    // terminated even when all size bytes are used.
    std::vector<char> utf8(static_cast<std::size_t>(size) + 1, '\0');
    if (!AppleApi.CFStringGetCString(text, utf8.data(), size, kCFStringEncodingUTF8))
        return {};
    return Utf8ToWide(utf8.data());
}

std::u16string CopyDeviceValueText(AMDeviceRef device, const char* domain, const char* key)
{
    return CFStringToWString(CopyDeviceValue(device, domain, key).get());
}

std::int64_t CopyDeviceValueNumber(AMDeviceRef device, const char* domain, const char* key)
{
    return NumberValue(CopyDeviceValue(device, domain, key).get());
}

bool CopyDeviceValueFlag(AMDeviceRef device, const char* domain, const char* key)
{
    const CFRef value = CopyDeviceValue(device, domain, key);
    // A boolean answer is read directly; otherwise a nonzero number counts as true, and anything
    // else as false.
    if (IsOfType(value.get(), AppleApi.CFBooleanGetTypeID))
        return AppleApi.CFBooleanGetValue(static_cast<CFBooleanRef>(value.get())) != 0;
    return NumberValue(value.get()) != 0;
}

} // namespace Corvane
