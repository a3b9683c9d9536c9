// The device, its pairing, its lockdown session and values, and its services.

#include <string>

#include "PlatformStandIns/MobileDevice/CFBridge.h"
#include "PlatformStandIns/MobileDevice/ExportSupport.h"
#include "PlatformStandIns/MobileDevice/MobileDeviceApi.h"

using namespace StandIn;
namespace Codes = StandIn::MobileDeviceCodes;

namespace {

SimulatedDevice* FindDevice(AMDeviceRef reference)
{
    return Library().devices.Find(reference);
}

bool IsKnownService(const std::string& name)
{
    return name == "com.apple.afc" || name == "com.apple.afc2" || name == "com.apple.mobile.notification_proxy";
}

}  // namespace

// A "Results" entry gives the type answered instead; a gone device answers a code, which is
// not USB either.
STANDIN_EXPORT int32_t AMDeviceGetInterfaceType(AMDeviceRef device)
{
    return static_cast<int32_t>(
        CallOn(FindDevice(device), __func__, [](SimulatedDevice& found) {
            return static_cast<uint32_t>(found.InterfaceType());
        }));
}

STANDIN_EXPORT uint32_t AMDeviceConnect(AMDeviceRef device)
{
    return CallOn(FindDevice(device), __func__, [](SimulatedDevice& found) { return found.Connect(); });
}

STANDIN_EXPORT uint32_t AMDeviceDisconnect(AMDeviceRef device)
{
    return CallOn(FindDevice(device), __func__, [](SimulatedDevice& found) { return found.Disconnect(); });
}

// Non-zero when paired; an unknown or removed device is not.
STANDIN_EXPORT uint32_t AMDeviceIsPaired(AMDeviceRef device)
{
    SimulatedDevice* found = FindDevice(device);
    if (found == nullptr || found->IsGone())
        return 0;
    return found->ResultFor(__func__).value_or(found->IsPaired() ? 1 : 0);
}

STANDIN_EXPORT uint32_t AMDevicePair(AMDeviceRef device)
{
    return CallOn(FindDevice(device), __func__, [](SimulatedDevice& found) { return found.Pair(); });
}

STANDIN_EXPORT uint32_t AMDeviceValidatePairing(AMDeviceRef device)
{
    return CallOn(FindDevice(device), __func__, [](SimulatedDevice& found) { return found.ValidatePairing(); });
}

STANDIN_EXPORT uint32_t AMDeviceStartSession(AMDeviceRef device)
{
    return CallOn(FindDevice(device), __func__, [](SimulatedDevice& found) { return found.StartSession(); });
}

STANDIN_EXPORT uint32_t AMDeviceStopSession(AMDeviceRef device)
{
    return CallOn(FindDevice(device), __func__, [](SimulatedDevice& found) { return found.StopSession(); });
}

STANDIN_EXPORT uint32_t AMSInitialize()
{
    return Codes::kSuccess;
}

// A new string, number, boolean (or dictionary, for a whole domain), or null when the device
// has no such value, is not connected, is gone, or its "Results" name this call.
STANDIN_EXPORT CFTypeRef AMDeviceCopyValue(AMDeviceRef device, CFStringRef domain, CFStringRef key)
{
    CFTypeRef value = nullptr;
    CallOn(FindDevice(device), __func__, [&](SimulatedDevice& found) {
        const Corvane::PlistOwner node = found.CopyValue(CFBridge::Text(domain), CFBridge::Text(key));
        value = node ? CFBridge::MakeValue(node.get()) : nullptr;
        return Codes::kSuccess;
    });
    return value;
}

// The UDID as a new string, or null (gone device, no "UDID", or a "Results" entry for this call).
STANDIN_EXPORT CFStringRef AMDeviceCopyDeviceIdentifier(AMDeviceRef device)
{
    CFStringRef identifier = nullptr;
    CallOn(FindDevice(device), __func__, [&](SimulatedDevice& found) {
        const auto udid = found.Udid();
        identifier = udid ? CFBridge::MakeString(*udid) : nullptr;
        return Codes::kSuccess;
    });
    return identifier;
}

// Needs a lockdown session. "Results" may name the call as a whole or, with
// "AMDeviceStartService:" + service name, one service; an unknown service is refused.
STANDIN_EXPORT uint32_t AMDeviceStartService(AMDeviceRef device, CFStringRef serviceName,
                                             AMDServiceConnectionRef* connection, void*)
{
    const auto name = CFBridge::Text(serviceName);
    if (!name || connection == nullptr)
        return Codes::kInvalidArgument;
    const std::string serviceCall = std::string(__func__) + ":" + *name;
    return CallOn(FindDevice(device), __func__, [&](SimulatedDevice& found) {
        if (const auto code = found.ResultFor(serviceCall))
            return *code;
        if (const uint32_t code = found.RequireSession(); code != Codes::kSuccess)
            return code;
        if (!IsKnownService(*name))
            return Codes::kServiceRefused;
        auto* service = Library().services.Add(std::make_unique<ServiceConnection>(found, *name));
        *connection = AsHandle<AMDServiceConnectionRef>(service);
        return Codes::kSuccess;
    });
}
