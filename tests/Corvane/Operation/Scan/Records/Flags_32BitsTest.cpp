/*
 * Checks that Flags_32Bits::Set and Test reduce a bit index modulo 32. Index 32 acts as 0 and 63
 * as 31, so larger indices alias low bits instead of being ignored.
 */
#include "Corvane/Operation/Scan/Records/Flags_32Bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Corvane/Operation/Scan/Records/RecordTypes.h"

namespace Corvane {
namespace {

struct SetCase {
    std::vector<std::uint32_t> bits;
    std::uint32_t word;
};

TEST(Flags_32Bits, SetTakesTheBitIndexModulo32)
{
    // {33, 63} maps to bits 1 and 31, giving 0x80000002. {2, 34} sets bit 2 twice, giving only
    // 0x4.
    const SetCase cases[] = {
        {{}, 0x0},
        {{RI_FLAG_DELETED, RI_FLAG_VIDEO}, 0x5},
        {{SCAN_FLAG_DEVICE_SWEEP}, 0x10},
        {{32}, 0x1},
        {{33, 63}, 0x80000002},
        {{2, 34}, 0x4},
    };
    for (const auto& c : cases) {
        Flags_32Bits flags;
        for (auto bit : c.bits) {
            flags.Set(bit);
        }
        EXPECT_EQ(flags.bits, c.word) << "after setting " << c.bits.size() << " bits";
    }
}

TEST(Flags_32Bits, TestTakesTheBitIndexModulo32)
{
    // Only bits 0 and 31 are set, so 32 and 64 reduce to 0 and test true, while 33 reduces to 1
    // and tests false.
    const Flags_32Bits flags{0x80000001};
    for (std::uint32_t bit : {0u, 31u, 32u, 63u, 64u}) {
        EXPECT_TRUE(flags.Test(bit)) << bit;
    }
    for (std::uint32_t bit : {1u, 30u, 33u, 62u}) {
        EXPECT_FALSE(flags.Test(bit)) << bit;
    }
}

} // namespace
} // namespace Corvane
