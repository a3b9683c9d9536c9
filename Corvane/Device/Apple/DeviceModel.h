#pragma once
// What kind of device a DeviceInfo describes: its class from the "DeviceClass" value and its
// model from the "ProductType" (or, for two models, the "HardwareModel") value.
#include <cstdint>
#include <string>

namespace Corvane {

class DeviceInfo;

enum DEVICE_CLASS : std::int32_t {
    DC_NONE = 0, // no "DeviceClass" value
    DC_ZUDODU = 1,
    DC_OTHER = 2,
    DC_IPAD = 4,
};

// DC_NONE for an empty text; otherwise by a case-insensitive search for "zUdodu", then "iPad".
DEVICE_CLASS DeviceClassFromName(const std::u16string& name);

// The model code of the device's "ProductType" (exact match), else 2009 for the hardware model
// "n61ap", 2010 for "n56ap", else 0 (unknown).
std::int32_t ModelFromProductType(const DeviceInfo& info);

// The model's name for display, such as "zUdodu 6 Plus"; "Unknown" for a code without a name.
std::u16string ModelDisplayName(std::int32_t modelCode);

} // namespace Corvane
