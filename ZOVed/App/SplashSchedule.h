#pragma once
// The splash window's timer arithmetic, apart from any widget: what a tick does, and where the
// progress bar stands while the engine loads and during the minimum display time.
#include <cstdint>

namespace ZOVed {

// The splash stays at least this long, however fast the engine starts.
inline constexpr int kSplashMinimumMillis = 3000;

enum class SplashStep {
    Animate,  // still loading, or loaded within the minimum time: move the bar
    Finish,   // loaded and started: set the bar to 100 and fade out
    Fail,     // loading failed: tell the user, then fade out
};

// What the tick numbered `tickCount` (counted from 1) does, with the timer's interval.
SplashStep NextSplashStep(std::int32_t tickCount, int intervalMillis, bool loadDone, bool loadSucceeded);

// The bar's new position on an animating tick: the elapsed time in units of 30 ms, as long as it
// does not pass the loader's `percent`; past it, the bar rises to `percent` and never falls.
int SplashBarPosition(std::int32_t tickCount, int intervalMillis, int percent, int current);

} // namespace ZOVed
