#pragma once
// The Apple device-library results the engine tells apart, and the device state each leads to.
#include "Corvane/Device/Apple/DeviceState.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"

namespace Corvane {

inline constexpr AppleCode kAMDRefused1A = static_cast<AppleCode>(0xE800001Au);
inline constexpr AppleCode kAMDRefused1C = static_cast<AppleCode>(0xE800001Cu);
inline constexpr AppleCode kAMDStillConnecting = static_cast<AppleCode>(0xE8000065u);

// The state a device ends in after its setup answered code.
DEVICE_STATE DeviceStateFromSetupCode(AppleCode code);

} // namespace Corvane
