#pragma once

#include <string_view>

#include "PlatformStandIns/MobileDevice/MobileDeviceCodes.h"
#include "PlatformStandIns/MobileDevice/MobileDeviceLibrary.h"

// What every exported device call does first: find its device and let the device's state and
// "Results" decide whether the call goes ahead.
namespace StandIn {

inline MobileDeviceLibrary& Library()
{
    return MobileDeviceLibrary::Instance();
}

// Runs the call's work on the device, unless the device is unknown (invalid argument), gone, or
// its "Results" name the call: then that code is the answer.
template <class Work>
uint32_t CallOn(SimulatedDevice* device, std::string_view call, Work work)
{
    if (device == nullptr)
        return MobileDeviceCodes::kInvalidArgument;
    if (const auto code = device->CodeInsteadOf(call))
        return *code;
    return work(*device);
}

// A handle of the table that was opened on the given AFC connection, or null.
template <class T>
T* FindOwned(const HandleTable<T>& table, const void* handle, const void* connection)
{
    T* object = table.Find(handle);
    return object != nullptr && static_cast<const void*>(&object->Owner()) == connection ? object : nullptr;
}

template <class Ref, class T>
Ref AsHandle(T* object)
{
    return reinterpret_cast<Ref>(object);
}

}  // namespace StandIn
