#pragma once
// Runs an outside tool hidden and waits for it to end, but never longer than a time limit and
// never past a stop request.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {

// Starts argv[0] (a path) with the arguments as they are (each reaches the tool whole, blanks
// and quotation marks included), within the memory limit if one is given (as
// ChildProcess::StartHidden sets it), and waits for it. True when the tool ended by itself; false
// at once when it cannot be started. A tool still running when the time limit passes or `stop`
// becomes true is ended, and the result is false.
bool RunHiddenAndWait(const std::vector<std::u16string>& argv, std::chrono::milliseconds timeLimit,
                      const std::atomic<bool>& stop, std::optional<std::uint64_t> memoryLimit = std::nullopt);

} // namespace Corvane
