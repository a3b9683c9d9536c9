// Reference counting and type identifiers of every object of the CoreFoundation stand-in.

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

namespace {

CFTypeID TypeIdOf(StandIn::CFKind kind)
{
    return static_cast<CFTypeID>(kind) + 1;
}

}  // namespace

STANDIN_EXPORT CFTypeID CFGetTypeID(CFTypeRef object)
{
    if (object == nullptr)
        NullObject(__func__);
    return TypeIdOf(static_cast<const StandIn::CFObject*>(object)->Kind());
}

STANDIN_EXPORT CFTypeID CFStringGetTypeID() { return TypeIdOf(StandIn::CFKind::String); }
STANDIN_EXPORT CFTypeID CFNumberGetTypeID() { return TypeIdOf(StandIn::CFKind::Number); }
STANDIN_EXPORT CFTypeID CFBooleanGetTypeID() { return TypeIdOf(StandIn::CFKind::Boolean); }

STANDIN_EXPORT long StandInCFLiveObjectCount()
{
    return StandIn::CFObject::LiveCount();
}
