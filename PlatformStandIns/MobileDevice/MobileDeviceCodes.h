#pragma once

#include <cstdint>

// The result codes of the device-library stand-in. 0 is success; 0xE800001A is the one code the
// engine tells apart (a refused service). The others are the stand-in's own, chosen not to clash
// with the codes the engine gives a meaning to (0xE800001A, 0xE800001C, 0xE8000065).
namespace StandIn::MobileDeviceCodes {

constexpr uint32_t kSuccess = 0;

// Lockdown and service calls.
constexpr uint32_t kUnsupported = 0xE8000001;      // an entry point the stand-in does not offer
constexpr uint32_t kInvalidArgument = 0xE8000002;  // a null or unknown device, connection or handle
constexpr uint32_t kDeviceGone = 0xE8000003;       // the device folder was removed or is unreadable
constexpr uint32_t kNotConnected = 0xE8000004;
constexpr uint32_t kNotPaired = 0xE8000005;
constexpr uint32_t kNoSession = 0xE8000006;
constexpr uint32_t kWrongService = 0xE8000007;     // a call made on a connection of another service
constexpr uint32_t kServiceRefused = 0xE800001A;   // an unknown service name

// AFC calls.
constexpr uint32_t kAfcInvalidArgument = 7;
constexpr uint32_t kAfcNotFound = 8;
constexpr uint32_t kAfcWrongType = 9;              // a folder where a file is wanted, or the reverse
constexpr uint32_t kAfcOutsideMedia = 10;          // a path that leads out of the media folder
constexpr uint32_t kAfcUnsupportedMode = 11;       // the stand-in's file system is read-only
constexpr uint32_t kAfcReadError = 12;

}  // namespace StandIn::MobileDeviceCodes
