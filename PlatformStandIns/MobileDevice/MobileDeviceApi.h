#pragma once

// The C interface of the device-library stand-in (iTunesMobileDevice.dll): the entry points the
// engine calls. Results are 32-bit codes, 0 for success; devices, connections and handles are
// opaque pointers. Strings passed in and handed out are objects of the CoreFoundation stand-in.

#include <cstddef>
#include <cstdint>

#include "PlatformStandIns/CoreFoundation/CoreFoundationApi.h"

struct OpaqueAMDevice;
struct OpaqueAMDServiceConnection;
struct OpaqueAFCConnection;
struct OpaqueAFCDirectory;
struct OpaqueAFCFile;
struct OpaqueAFCKeyValue;
struct OpaqueAMDNotification;
using AMDeviceRef = OpaqueAMDevice*;
using AMDServiceConnectionRef = OpaqueAMDServiceConnection*;
using AFCConnectionRef = OpaqueAFCConnection*;
using AFCDirectoryRef = OpaqueAFCDirectory*;
using AFCFileRef = OpaqueAFCFile*;
using AFCKeyValueRef = OpaqueAFCKeyValue*;
using AMDNotificationRef = OpaqueAMDNotification*;

// The record an arrival or removal callback receives.
struct AMDeviceNotificationRecord {
    AMDeviceRef device;
    uint32_t message;
    uint32_t reserved;
};
static_assert(offsetof(AMDeviceNotificationRecord, device) == 0);
static_assert(offsetof(AMDeviceNotificationRecord, message) == 8);

constexpr uint32_t kAMDeviceArrived = 1;
constexpr uint32_t kAMDeviceRemoved = 2;

constexpr uint32_t kAMDInterfaceUSB = 1;
constexpr uint32_t kAFCFileModeRead = 1;

// Called on the library's own thread; context is the fourth argument of the subscription.
using AMDeviceNotificationCallback = void (*)(const AMDeviceNotificationRecord* record, void* context);
using AMDNotificationListener = void (*)(CFStringRef name, void* context);

// Device notifications.
STANDIN_EXPORT uint32_t AMDeviceNotificationSubscribe(AMDeviceNotificationCallback callback, uint32_t unused1,
                                                      uint32_t unused2, void* context,
                                                      AMDNotificationRef* subscription);
STANDIN_EXPORT uint32_t AMDeviceNotificationUnsubscribe(AMDNotificationRef subscription);
// Not one of Apple's: makes every subscription look at the devices folder at once and returns
// once each has looked and its callbacks have returned, so a test learns that a change was seen
// (or that nothing happened) without waiting for the next regular look. 0; non-zero when called
// from a notification callback, which would wait for itself. The subscriptions stay as they are
// while it runs, so a callback must not subscribe or unsubscribe meanwhile: that would wait for
// the look, which waits for the callback.
STANDIN_EXPORT uint32_t StandInLookAtDevicesNow();

// The device, its pairing and its lockdown session.
STANDIN_EXPORT int32_t AMDeviceGetInterfaceType(AMDeviceRef device);
STANDIN_EXPORT uint32_t AMDeviceConnect(AMDeviceRef device);
STANDIN_EXPORT uint32_t AMDeviceDisconnect(AMDeviceRef device);
STANDIN_EXPORT uint32_t AMDeviceIsPaired(AMDeviceRef device);
STANDIN_EXPORT uint32_t AMDevicePair(AMDeviceRef device);
STANDIN_EXPORT uint32_t AMDeviceValidatePairing(AMDeviceRef device);
STANDIN_EXPORT uint32_t AMDeviceStartSession(AMDeviceRef device);
STANDIN_EXPORT uint32_t AMDeviceStopSession(AMDeviceRef device);
STANDIN_EXPORT uint32_t AMSInitialize();
STANDIN_EXPORT CFTypeRef AMDeviceCopyValue(AMDeviceRef device, CFStringRef domain, CFStringRef key);
STANDIN_EXPORT CFStringRef AMDeviceCopyDeviceIdentifier(AMDeviceRef device);

// Services.
STANDIN_EXPORT uint32_t AMDeviceStartService(AMDeviceRef device, CFStringRef serviceName,
                                             AMDServiceConnectionRef* connection, void* options);
STANDIN_EXPORT uint32_t AMDObserveNotification(AMDServiceConnectionRef connection, CFStringRef name);
STANDIN_EXPORT uint32_t AMDListenForNotifications(AMDServiceConnectionRef connection,
                                                  AMDNotificationListener listener, void* context);

// The media file system over AFC.
STANDIN_EXPORT uint32_t AFCConnectionOpen(AMDServiceConnectionRef service, uint32_t timeout,
                                          AFCConnectionRef* connection);
STANDIN_EXPORT uint32_t AFCDirectoryOpen(AFCConnectionRef connection, const char* path, AFCDirectoryRef* directory);
STANDIN_EXPORT uint32_t AFCDirectoryRead(AFCConnectionRef connection, AFCDirectoryRef directory, char** name);
STANDIN_EXPORT uint32_t AFCDirectoryClose(AFCConnectionRef connection, AFCDirectoryRef directory);
STANDIN_EXPORT uint32_t AFCFileInfoOpen(AFCConnectionRef connection, const char* path, AFCKeyValueRef* info);
STANDIN_EXPORT uint32_t AFCKeyValueRead(AFCKeyValueRef info, char** key, char** value);
STANDIN_EXPORT uint32_t AFCKeyValueClose(AFCKeyValueRef info);
STANDIN_EXPORT uint32_t AFCFileRefOpen(AFCConnectionRef connection, const char* path, uint64_t mode,
                                       AFCFileRef* file);
STANDIN_EXPORT uint32_t AFCFileRefRead(AFCConnectionRef connection, AFCFileRef file, void* buffer, uint64_t* count);
STANDIN_EXPORT uint32_t AFCFileRefClose(AFCConnectionRef connection, AFCFileRef file);
