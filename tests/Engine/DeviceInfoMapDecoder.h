#pragma once
// Reads a DeviceInfoMapBuffer back into a map, as the program does, failing the test on any
// malformed byte.
#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace Corvane::Testing {

using DecodedInfoMap = std::map<std::string, std::u16string>;

inline DecodedInfoMap DecodeInfoMap(const void* buffer)
{
    DecodedInfoMap map;
    PersistentBufferReader reader(PersistentBufferContent(buffer));
    std::uint32_t count = 0;
    EXPECT_TRUE(reader.ReadU32(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key;
        std::u16string value;
        EXPECT_TRUE(reader.ReadText(key) && reader.ReadWideText(value)) << "entry " << i;
        EXPECT_TRUE(map.emplace(key, value).second) << "key twice: " << key;
    }
    EXPECT_EQ(reader.Remaining(), 0u);
    return map;
}

} // namespace Corvane::Testing
