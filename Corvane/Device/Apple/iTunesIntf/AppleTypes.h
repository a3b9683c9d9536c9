#pragma once
// The value types that cross the boundary to Apple's device-support libraries. Every object the
// libraries hand out is opaque to the engine: it is only passed back to them.
#include <cstddef>
#include <cstdint>

namespace Corvane {

// Core Foundation objects and scalars.
struct CFStringObject;
struct CFNumberObject;
struct CFBooleanObject;
struct CFDataObject;
struct CFErrorObject;
using CFTypeRef = const void*;
using CFStringRef = const CFStringObject*;
using CFNumberRef = const CFNumberObject*;
using CFBooleanRef = const CFBooleanObject*;
using CFDataRef = const CFDataObject*;
using CFErrorRef = CFErrorObject*;
using CFPropertyListRef = const void*;
using CFAllocatorRef = const void*;
using CFIndex = std::intptr_t;
using CFTypeID = std::uintptr_t;
using CFOptionFlags = std::uintptr_t;
using CFStringEncoding = std::uint32_t;
using CFNumberType = CFIndex;
using CFPropertyListFormat = CFIndex;
using CFTruth = std::uint8_t; // Core Foundation's one-byte boolean result

inline constexpr CFStringEncoding kCFStringEncodingASCII = 0x0600;
inline constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;
inline constexpr CFNumberType kCFNumberLongLongType = 11;

// Device-library objects.
struct AMDeviceObject;
struct AMDeviceNotificationObject;
struct AMDServiceConnectionObject;
struct AFCConnectionObject;
struct AFCDirectoryObject;
struct AFCKeyValueObject;
struct AFCFileObject;
using AMDeviceRef = AMDeviceObject*;
using AMDeviceNotificationRef = AMDeviceNotificationObject*;
using AMDServiceConnectionRef = AMDServiceConnectionObject*;
using AFCConnectionRef = AFCConnectionObject*;
using AFCDirectoryRef = AFCDirectoryObject*;
using AFCKeyValueRef = AFCKeyValueObject*;
using AFCFileRef = AFCFileObject*;

// A device-library result: 0 for success, otherwise one of its 32-bit error codes.
using AppleCode = std::int32_t;

// What the arrival/removal callback receives: the device at offset 0, the message at offset 8.
enum : std::uint32_t { kAMDeviceArrived = 1, kAMDeviceRemoved = 2 };
struct AMDeviceNotificationInfo {
    AMDeviceRef device;
    std::uint32_t message;
};
static_assert(offsetof(AMDeviceNotificationInfo, device) == 0);
static_assert(offsetof(AMDeviceNotificationInfo, message) == 8);

using AMDeviceNotificationCallback = void (*)(const AMDeviceNotificationInfo* info, void* context);
using AMDNotificationListener = void (*)(CFStringRef name, void* context);

} // namespace Corvane
