#pragma once
// Runs an outside tool hidden and waits for it to end.
#include <string>
#include <vector>

namespace Corvane {

// Starts argv[0] (a path) with the arguments as they are (each reaches the tool whole, blanks
// and quotation marks included) and returns when it has ended; at once when it cannot be
// started. Nothing is reported either way.
void RunHiddenAndWait(const std::vector<std::u16string>& argv);

} // namespace Corvane
