// Device arrival and removal notifications, and the notification-proxy service.

#include "PlatformStandIns/MobileDevice/CFBridge.h"
#include "PlatformStandIns/MobileDevice/ExportSupport.h"
#include "PlatformStandIns/MobileDevice/MobileDeviceApi.h"

using namespace StandIn;
namespace Codes = StandIn::MobileDeviceCodes;

namespace {

constexpr const char* kNotificationProxy = "com.apple.mobile.notification_proxy";

// Runs the call on a connection of the notification-proxy service.
template <class Work>
uint32_t CallOnNotificationProxy(AMDServiceConnectionRef connection, const char* call, Work work)
{
    const ServiceConnection* service = Library().services.Find(connection);
    if (service == nullptr)
        return Codes::kInvalidArgument;
    if (service->Name() != kNotificationProxy)
        return Codes::kWrongService;
    return CallOn(&service->Device(), call, work);
}

}  // namespace

// Announces the devices present and then every arrival and removal, on a thread of the library.
STANDIN_EXPORT uint32_t AMDeviceNotificationSubscribe(AMDeviceNotificationCallback callback, uint32_t, uint32_t,
                                                      void* context, AMDNotificationRef* subscription)
{
    if (callback == nullptr || subscription == nullptr)
        return Codes::kInvalidArgument;
    auto watcher = std::make_unique<NotificationSubscription>(Library().DevicesFolder(), Library().devices, callback,
                                                              context);
    *subscription = AsHandle<AMDNotificationRef>(Library().subscriptions.Add(std::move(watcher)));
    return Codes::kSuccess;
}

// Stops the subscription's thread and waits for it: no callback runs once this returns. A
// handle that is not a live subscription, or a call from inside one of its own callbacks (which
// could never finish waiting for itself), answers non-zero.
STANDIN_EXPORT uint32_t AMDeviceNotificationUnsubscribe(AMDNotificationRef subscription)
{
    const NotificationSubscription* watcher = Library().subscriptions.Find(subscription);
    if (watcher == nullptr || watcher->IsOwnThread())
        return Codes::kInvalidArgument;
    return Library().subscriptions.Remove(subscription) != nullptr ? Codes::kSuccess : Codes::kInvalidArgument;
}

STANDIN_EXPORT uint32_t StandInLookAtDevicesNow()
{
    if (NotificationSubscription::IsSubscriptionThread())
        return Codes::kInvalidArgument;
    Library().subscriptions.ForEach([](NotificationSubscription& watcher) { watcher.LookNow(); });
    return Codes::kSuccess;
}

// The simulated device never posts a notification, so observing and listening only need to be
// accepted.
STANDIN_EXPORT uint32_t AMDObserveNotification(AMDServiceConnectionRef connection, CFStringRef name)
{
    if (!CFBridge::Text(name))
        return Codes::kInvalidArgument;
    return CallOnNotificationProxy(connection, __func__, [](SimulatedDevice&) { return Codes::kSuccess; });
}

STANDIN_EXPORT uint32_t AMDListenForNotifications(AMDServiceConnectionRef connection, AMDNotificationListener listener,
                                                  void*)
{
    if (listener == nullptr)
        return Codes::kInvalidArgument;
    return CallOnNotificationProxy(connection, __func__, [](SimulatedDevice&) { return Codes::kSuccess; });
}
