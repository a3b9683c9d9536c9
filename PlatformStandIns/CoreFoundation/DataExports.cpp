// Byte blocks of the CoreFoundation stand-in.

#include "PlatformStandIns/CoreFoundation/CFDataObject.h"

using StandIn::CFDataObject;
using StandIn::CFObject;

STANDIN_EXPORT CFDataRef CFDataCreate(CFAllocatorRef, const uint8_t* bytes, CFIndex length)
{
    if (length < 0 || (bytes == nullptr && length > 0))
        return nullptr;
    return StandIn::AsRef<CFDataRef>(new CFDataObject(bytes, static_cast<size_t>(length)));
}

// Borrowing the caller's bytes is not offered; every data object owns a copy.
STANDIN_EXPORT CFDataRef CFDataCreateWithBytesNoCopy(CFAllocatorRef, const uint8_t*, CFIndex, CFAllocatorRef)
{
    return nullptr;
}

STANDIN_EXPORT const uint8_t* CFDataGetBytePtr(CFDataRef data)
{
    const auto* object = CFObject::As<CFDataObject>(data);
    return object != nullptr ? object->Bytes().data() : nullptr;
}

STANDIN_EXPORT CFIndex CFDataGetLength(CFDataRef data)
{
    const auto* object = CFObject::As<CFDataObject>(data);
    return object != nullptr ? static_cast<CFIndex>(object->Bytes().size()) : 0;
}
