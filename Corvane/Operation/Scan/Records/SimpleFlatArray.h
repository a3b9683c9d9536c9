#pragma once
// A fixed-capacity list in a flat, standard layout (a 32-bit count, then the items), so that it
// can be handed across the engine's exports by pointer. Items beyond count are never read.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Corvane/Operation/Scan/Records/RecordTypes.h"

namespace Corvane {

template <typename T, std::size_t N>
struct SimpleFlatArray {
    std::uint32_t count = 0;
    T items[N] = {};
};

// The classes a scan request asks for: a 32-bit count followed by four 16-bit classes. (Named,
// because offsetof is a macro that would split a template argument list at its comma.)
using ScanClasses = SimpleFlatArray<RI_CLASS, 4>;
static_assert(std::is_standard_layout_v<ScanClasses>);
static_assert(sizeof(ScanClasses) == 12);
static_assert(offsetof(ScanClasses, items) == 4);

} // namespace Corvane
