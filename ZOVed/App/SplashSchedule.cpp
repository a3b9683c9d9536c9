#include "ZOVed/App/SplashSchedule.h"

#include <algorithm>

namespace ZOVed {

SplashStep NextSplashStep(std::int32_t tickCount, int intervalMillis, bool loadDone, bool loadSucceeded)
{
    if (!loadDone) {
        return SplashStep::Animate;
    }
    if (!loadSucceeded) {
        return SplashStep::Fail;
    }
    return tickCount < kSplashMinimumMillis / intervalMillis ? SplashStep::Animate : SplashStep::Finish;
}

int SplashBarPosition(std::int32_t tickCount, int intervalMillis, int percent, int current)
{
    // Unsigned 32-bit arithmetic truncated to 16 bits, so a very long load wraps the elapsed
    // units instead of overflowing.
    const auto elapsed = static_cast<std::uint16_t>(static_cast<std::uint32_t>(tickCount) *
                                                    static_cast<std::uint32_t>(intervalMillis) / 30u);
    if (elapsed <= percent) {
        return elapsed;
    }
    return std::max(current, percent);
}

} // namespace ZOVed
