#pragma once
// Typed reading of the values a device answers through Apple's library. A value is read only
// when it is of the expected Core Foundation type, so a device that answers a number where a
// text is expected gives an empty text, not a fault; every value read is released.
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"

#include <cstdint>
#include <string>

namespace Corvane {

// The text of a string object; empty for null, for an object that is not a string, or for a
// text that cannot be converted.
std::u16string CFStringToWString(CFTypeRef value);

// A device's lockdown value (domain may be null or empty for none) read as a text, a 64-bit
// number (0 when absent or not a number) or a flag (a non-zero number or a true boolean).
std::u16string CopyDeviceValueText(AMDeviceRef device, const char* domain, const char* key);
std::int64_t CopyDeviceValueNumber(AMDeviceRef device, const char* domain, const char* key);
bool CopyDeviceValueFlag(AMDeviceRef device, const char* domain, const char* key);

} // namespace Corvane
