/*
 * Checks the byte layout SaveStrMapToBuf gives a device information map. It starts with a 32-bit
 * little-endian entry count. Each entry then holds its key length with terminator, the key bytes
 * and a zero, then its value length in bytes with the zero unit, the UTF-16LE value and a zero
 * unit.
 */
#include "Corvane/Api/DeviceInfoMapBuffer.h"

#include "tests/Engine/BufferBytes.h"
#include "tests/Engine/DeviceInfoMapDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace Corvane {
namespace {

using Testing::BufferPtr;
using Testing::ContentOf;

TEST(DeviceInfoMapBuffer, EmptyMapIsACountOfZero)
{
    const BufferPtr buffer(SaveStrMapToBuf({}));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(ContentOf(buffer), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(DeviceInfoMapBuffer, OneEntryIsLaidOutByteForByte)
{
    const BufferPtr buffer(SaveStrMapToBuf({{"ID", u"a\u00e9"}}));
    ASSERT_NE(buffer, nullptr);
    const std::vector<std::uint8_t> expected{
        1, 0, 0, 0,              // entries
        3, 0, 0, 0, 'I', 'D', 0, // key bytes + 1, key, zero
        6, 0, 0, 0,              // 2 * units + 2
        'a', 0, 0xe9, 0, 0, 0,   // UTF-16LE value, zero unit
    };
    EXPECT_EQ(ContentOf(buffer), expected);
}

TEST(DeviceInfoMapBuffer, DecodesToTheSameMap)
{
    // Includes a character outside the basic plane, stored as two units, and an empty value.
    const DeviceInfoMap map{
        {"DeviceName", u"Ana\u2019s zUdodu \U0001F600"},
        {"SerialNumber", u"F2LXK0Q1HG7F"},
        {"Device UUID", u"00008030-001A2C3E0E38802E"},
        {"Empty", u""},
    };
    const BufferPtr buffer(SaveStrMapToBuf(map));
    ASSERT_NE(buffer, nullptr);
    const Testing::DecodedInfoMap decoded = Testing::DecodeInfoMap(buffer.get());
    EXPECT_EQ(decoded, Testing::DecodedInfoMap(map.begin(), map.end()));
}

} // namespace
} // namespace Corvane
