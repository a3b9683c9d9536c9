#pragma once

#include <utility>

#include "PlatformStandIns/CoreFoundation/CFObject.h"

namespace StandIn {

// Owns one reference to a CF object and releases it when it goes out of scope, unless the
// reference is handed on with Take.
class CFRef {
public:
    CFRef() = default;
    explicit CFRef(const CFObject* owned) : object(owned) {}
    CFRef(CFRef&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    CFRef& operator=(CFRef&& other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }
    CFRef(const CFRef&) = delete;
    CFRef& operator=(const CFRef&) = delete;
    ~CFRef()
    {
        if (object != nullptr)
            object->Release();
    }

    const CFObject* Get() const { return object; }
    const CFObject* Take() { return std::exchange(object, nullptr); }
    explicit operator bool() const { return object != nullptr; }

private:
    const CFObject* object = nullptr;
};

}  // namespace StandIn
