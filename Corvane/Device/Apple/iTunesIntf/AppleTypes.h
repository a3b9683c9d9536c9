#pragma once
// The value types that cross the boundary to Apple's device-support libraries. Every object the
// libraries hand out is opaque to the engine: it is only passed back to them.
//
// The opaque objects and the notification record carry the names the libraries give them, at the
// global scope where the libraries declare them, and results are the libraries' unsigned 32-bit
// codes: a function's type is made of these, and calling a function through a pointer of another
// type (one naming objects of the engine's own, say) is undefined, which clang's
// -fsanitize=function stops at.
#include <cstddef>
#include <cstdint>

struct OpaqueCFString;
struct OpaqueCFNumber;
struct OpaqueCFBoolean;
struct OpaqueCFData;
struct OpaqueCFError;
struct OpaqueAMDevice;
struct OpaqueAMDNotification;
struct OpaqueAMDServiceConnection;
struct OpaqueAFCConnection;
struct OpaqueAFCDirectory;
struct OpaqueAFCKeyValue;
struct OpaqueAFCFile;

// What the arrival/removal callback receives: the device at offset 0, the message at offset 8.
struct AMDeviceNotificationRecord {
    OpaqueAMDevice* device;
    std::uint32_t message;
    std::uint32_t reserved;
};
static_assert(offsetof(AMDeviceNotificationRecord, device) == 0);
static_assert(offsetof(AMDeviceNotificationRecord, message) == 8);

namespace Corvane {

// Core Foundation objects and scalars.
using CFTypeRef = const void*;
using CFStringRef = const OpaqueCFString*;
using CFNumberRef = const OpaqueCFNumber*;
using CFBooleanRef = const OpaqueCFBoolean*;
using CFDataRef = const OpaqueCFData*;
using CFErrorRef = OpaqueCFError*;
using CFPropertyListRef = const void*;
using CFAllocatorRef = const void*;
using CFIndex = long;
using CFTypeID = unsigned long;
using CFOptionFlags = unsigned long;
using CFStringEncoding = std::uint32_t;
using CFNumberType = CFIndex;
using CFPropertyListFormat = CFIndex;
using CFTruth = unsigned char; // Core Foundation's one-byte boolean result

inline constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;
inline constexpr CFNumberType kCFNumberLongLongType = 11;

// Device-library objects.
using AMDeviceRef = OpaqueAMDevice*;
using AMDeviceNotificationRef = OpaqueAMDNotification*;
using AMDServiceConnectionRef = OpaqueAMDServiceConnection*;
using AFCConnectionRef = OpaqueAFCConnection*;
using AFCDirectoryRef = OpaqueAFCDirectory*;
using AFCKeyValueRef = OpaqueAFCKeyValue*;
using AFCFileRef = OpaqueAFCFile*;

// A device-library result: 0 for success, otherwise one of its 32-bit error codes.
using AppleCode = std::uint32_t;

enum : std::uint32_t { kAMDeviceArrived = 1, kAMDeviceRemoved = 2 };
using AMDeviceNotificationInfo = ::AMDeviceNotificationRecord;

using AMDeviceNotificationCallback = void (*)(const AMDeviceNotificationInfo* info, void* context);
using AMDNotificationListener = void (*)(CFStringRef name, void* context);

} // namespace Corvane
