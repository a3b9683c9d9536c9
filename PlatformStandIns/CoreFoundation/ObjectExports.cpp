// Reference counting of every object of the CoreFoundation stand-in.

#include <cstdio>
#include <cstdlib>

#include "PlatformStandIns/CoreFoundation/CFObject.h"

namespace {

// Retaining or releasing null crashes Apple's library; the stand-in stops just as hard, but says why.
[[noreturn]] void NullObject(const char* function)
{
    std::fprintf(stderr, "CoreFoundation stand-in: %s called with a null object\n", function);
    std::abort();
}

}  // namespace

STANDIN_EXPORT CFTypeRef CFRetain(CFTypeRef object)
{
    if (object == nullptr)
        NullObject(__func__);
    static_cast<const StandIn::CFObject*>(object)->Retain();
    return object;
}

STANDIN_EXPORT void CFRelease(CFTypeRef object)
{
    if (object == nullptr)
        NullObject(__func__);
    static_cast<const StandIn::CFObject*>(object)->Release();
}

STANDIN_EXPORT long StandInCFLiveObjectCount()
{
    return StandIn::CFObject::LiveCount();
}
