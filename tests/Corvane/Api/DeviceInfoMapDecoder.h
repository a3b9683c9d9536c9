#pragma once
// Reads a DeviceInfoMapBuffer back into a map, as the program does, failing the test on any
// malformed byte.
#include "Corvane/Operation/Scan/Records/DeviceInfoMapReader.h"
#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"

#include <gtest/gtest.h>

namespace Corvane::Testing {

using DecodedInfoMap = DeviceInfoEntries;

inline DecodedInfoMap DecodeInfoMap(const void* buffer)
{
    const auto map = ReadDeviceInfoMap(PersistentBufferContent(buffer));
    EXPECT_TRUE(map.has_value()) << "malformed device information buffer";
    return map.value_or(DecodedInfoMap{});
}

} // namespace Corvane::Testing
