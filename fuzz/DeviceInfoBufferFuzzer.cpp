// The device information buffer, as the program reads it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Corvane/Operation/Scan/Records/DeviceInfoMapReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Corvane::ReadDeviceInfoMap(std::span<const std::uint8_t>(data, size));
    return 0;
}
