#pragma once
// Ownership of Core Foundation objects that Apple's libraries hand to the engine (a "Copy" or
// "Create" result): each is released exactly once.
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"

#include <utility>

namespace Corvane {

inline void CFReleaseIfSet(CFTypeRef object)
{
    if (object)
        AppleApi.CFRelease(object);
}

class CFRef {
public:
    explicit CFRef(CFTypeRef object = nullptr) : object_(object) {}
    ~CFRef() { CFReleaseIfSet(object_); }
    CFRef(CFRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    CFRef& operator=(CFRef&& other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    CFRef(const CFRef&) = delete;
    CFRef& operator=(const CFRef&) = delete;

    CFTypeRef get() const { return object_; }

private:
    CFTypeRef object_;
};

} // namespace Corvane
