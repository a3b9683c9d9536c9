// Strings of the CoreFoundation stand-in.

#include <climits>
#include <cstring>

#include "PlatformStandIns/CoreFoundation/CFStringObject.h"

using StandIn::CFObject;
using StandIn::CFStringObject;

namespace {

bool IsAsciiText(const char* text)
{
    for (; *text != '\0'; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

STANDIN_EXPORT CFStringRef __CFStringMakeConstantString(const char* text)
{
    if (text == nullptr)
        return nullptr;
    return StandIn::AsRef<CFStringRef>(CFStringObject::Constant(text));
}

STANDIN_EXPORT CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding)
{
    if (text == nullptr)
        return nullptr;
    const bool readable = encoding == kCFStringEncodingUTF8 || (encoding == kCFStringEncodingASCII && IsAsciiText(text));
    return readable ? StandIn::AsRef<CFStringRef>(CFStringObject::Create(text)) : nullptr;
}

STANDIN_EXPORT CFIndex CFStringGetLength(CFStringRef string)
{
    const auto* object = CFObject::As<CFStringObject>(string);
    return object != nullptr ? object->Utf16Length() : 0;
}

STANDIN_EXPORT CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
{
    if (length < 0)
        return kCFNotFound;
    if (encoding == kCFStringEncodingASCII)
        return length;
    // One UTF-16 unit takes at most three UTF-8 bytes (a surrogate pair, two units, takes four).
    if (encoding == kCFStringEncodingUTF8 && length <= LONG_MAX / 3)
        return length * 3;
    return kCFNotFound;
}

STANDIN_EXPORT Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize,
                                          CFStringEncoding encoding)
{
    const auto* object = CFObject::As<CFStringObject>(string);
    if (object == nullptr || buffer == nullptr || bufferSize <= 0)
        return false;
    const bool encodable = encoding == kCFStringEncodingUTF8 || (encoding == kCFStringEncodingASCII && object->IsAscii());
    const std::string& text = object->Utf8();
    if (!encodable || text.size() >= static_cast<size_t>(bufferSize))
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

STANDIN_EXPORT uint16_t CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index)
{
    const auto* object = CFObject::As<CFStringObject>(string);
    return object != nullptr ? object->Utf16UnitAt(index).value_or(0) : 0;
}

// The stand-in keeps its strings as UTF-8, so there is never a UTF-16 block to point at; callers
// then fall back to the other accessors, as they must with Apple's library too.
STANDIN_EXPORT const uint16_t* CFStringGetCharactersPtr(CFStringRef)
{
    return nullptr;
}

STANDIN_EXPORT CFStringEncoding CFStringGetSystemEncoding()
{
    return kCFStringEncodingUTF8;
}
