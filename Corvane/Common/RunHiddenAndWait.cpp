/*
 * Converts each argument to UTF-8 on its own, starts the tool hidden, then waits on it in short
 * slices until it ends, the deadline passes or a stop is requested.
 */
#include "Corvane/Common/RunHiddenAndWait.h"

#include <algorithm>

#include "Corvane/Common/ChildProcess.h"
#include "Corvane/Common/TextConvert.h"

namespace Corvane {

namespace {

// How often a running tool is checked against the stop request.
constexpr std::chrono::milliseconds kStopPoll{50};

} // namespace

bool RunHiddenAndWait(const std::vector<std::u16string>& argv, std::chrono::milliseconds timeLimit,
                      const std::atomic<bool>& stop, std::optional<std::uint64_t> memoryLimit)
{
    std::vector<std::string> arguments;
    arguments.reserve(argv.size());
    for (const auto& argument : argv) {
        arguments.push_back(WideToUtf8(argument));
    }
    ChildProcess tool;
    if (!tool.StartHidden(arguments, memoryLimit)) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    // Each wait lasts at most 50 ms, so a stop request is seen within one slice, and the time left
    // is measured again on every pass.
    while (!stop) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero()) {
            break;
        }
        if (tool.WaitFor(std::min(left, kStopPoll))) {
            return true;
        }
    }
    // Reached only on a stop request or a passed deadline; the tool is still running here, so it
    // is ended before failure is reported.
    tool.Kill();
    return false;
}

} // namespace Corvane
