#pragma once
// Where the scan page's bar stands: the backup fills 90 of its 100 steps, then the scan creeps
// on by one step per tick of the page's timer until the bar is full or the scan ends.
#include <algorithm>
#include <cstdint>

namespace ZOVed {

inline constexpr int kScanStartPosition = 90;
inline constexpr int kFullPosition = 100;

// The bar's position for a backup percentage. The engine's tool reports 0..100; anything outside
// is held to that range, so that a stray report can neither move the bar backwards past 0 nor
// wrap around to a position the bar would refuse.
constexpr int BackupBarPosition(std::int64_t percent)
{
    const auto held = static_cast<std::uint64_t>(std::clamp<std::int64_t>(percent, 0, 100));
    return static_cast<int>(held * kScanStartPosition / 100);
}

// The position after one tick of the scan timer.
constexpr int NextScanPosition(int position)
{
    return std::min(position + 1, kFullPosition);
}

} // namespace ZOVed
