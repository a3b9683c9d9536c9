#pragma once
// A 32-bit word of flag bits, passed by value across the engine's exports. Bits are addressed by
// index, taken modulo 32; there is no clearing operation, a producer builds the word from 0.
#include <cstdint>
#include <type_traits>

namespace Corvane {

struct Flags_32Bits {
    std::uint32_t bits = 0;

    constexpr bool Test(std::uint32_t bit) const { return ((bits >> (bit % 32)) & 1u) != 0; }
    constexpr void Set(std::uint32_t bit) { bits |= 1u << (bit % 32); }
};

static_assert(sizeof(Flags_32Bits) == 4 && std::is_standard_layout_v<Flags_32Bits> &&
              std::is_trivially_copyable_v<Flags_32Bits>);

} // namespace Corvane
