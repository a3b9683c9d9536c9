#include "Corvane/Api/DeviceInfoMapBuffer.h"

#include "Corvane/Operation/Scan/Records/DeviceInfoMapReader.h"
#include "tests/Corvane/Api/BufferBytes.h"
#include "tests/Corvane/Api/DeviceInfoMapDecoder.h"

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

// The program reads the buffer as untrusted bytes: anything but a whole map, each key once, and
// nothing after it is refused.
TEST(DeviceInfoMapBuffer, ReaderRefusesMalformedContent)
{
    const std::vector<std::uint8_t> entry{2, 0, 0, 0, 'k', 0, 2, 0, 0, 0, 0, 0};
    const auto withCount = [&](std::uint8_t count, int entries, std::vector<std::uint8_t> tail = {}) {
        std::vector<std::uint8_t> bytes{count, 0, 0, 0};
        for (int i = 0; i < entries; ++i)
            bytes.insert(bytes.end(), entry.begin(), entry.end());
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    ASSERT_TRUE(ReadDeviceInfoMap(withCount(1, 1)).has_value());
    std::vector<std::uint8_t> cutValue = withCount(1, 1);
    cutValue.pop_back();
    const std::vector<std::vector<std::uint8_t>> malformed{
        {},                    // no count
        {1, 0, 0},             // a cut count
        withCount(2, 1),       // fewer entries than counted
        withCount(2, 2),       // one key twice
        withCount(1, 1, {0}),  // a byte after the last entry
        cutValue,
    };
    for (std::size_t i = 0; i < malformed.size(); ++i)
        EXPECT_FALSE(ReadDeviceInfoMap(malformed[i]).has_value()) << i;
}

} // namespace
} // namespace Corvane
