#pragma once
// How long a test waits for something that must happen before it gives up and fails. A sanitizer
// build on a machine busy with other work can take many times its usual while; the wait ends as
// soon as its condition holds, so the length costs time only when the test fails anyway.
// A window in which a test looks for something that must not happen is no patience: it stays
// short, where it is.
// A failing QTRY wait goes on for twice its patience again, to say whether more time would have
// done, and QtTest ends a test function after five minutes: a minute lets the failure itself be
// reported, and is still many times what the slowest wait takes on a loaded sanitizer build.
#include <chrono>

inline constexpr std::chrono::seconds kPatience{60};
// The same for Qt's waits, which count in milliseconds.
inline constexpr int kPatienceMillis = static_cast<int>(std::chrono::milliseconds(kPatience).count());
