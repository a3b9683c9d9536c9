#pragma once

#include <atomic>

#include "PlatformStandIns/CoreFoundation/CoreFoundationApi.h"

namespace StandIn {

enum class CFKind { String, Number, Boolean, Data, Array, Dictionary, Date, KeyedArchiverUID };

// Base of every object the CoreFoundation stand-in hands out. A new object holds one reference,
// its creator's; the release that takes the count to zero deletes it. Immortal objects (constant
// strings, the two booleans) ignore retain and release and are not counted as live.
class CFObject {
public:
    CFObject(const CFObject&) = delete;
    CFObject& operator=(const CFObject&) = delete;
    virtual ~CFObject();

    CFKind Kind() const { return kind; }
    void Retain() const;
    void Release() const;

    // The object behind a reference when it is of type T, else null (also for a null reference).
    template <class T>
    static const T* As(CFTypeRef ref)
    {
        const auto* object = static_cast<const CFObject*>(ref);
        return object != nullptr && object->kind == T::kKind ? static_cast<const T*>(object) : nullptr;
    }

    static long LiveCount();

protected:
    enum class Lifetime { Counted, Immortal };
    CFObject(CFKind objectKind, Lifetime objectLifetime = Lifetime::Counted);

private:
    CFKind kind;
    Lifetime lifetime;
    mutable std::atomic<long> refCount{1};
};

// The C reference type R (CFStringRef, CFDataRef...) for an object, null for null.
template <class R>
R AsRef(const CFObject* object)
{
    return static_cast<R>(static_cast<CFTypeRef>(object));
}

}  // namespace StandIn
