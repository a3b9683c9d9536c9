#pragma once
// Ends running copies of a program.
#include <string>

namespace Corvane {

// Ends (SIGKILL) every process of the user whose executable's file name equals `exeName`,
// ignoring letter case; never the calling process. Processes of other users, and those whose
// executable cannot be read, are left alone. Does not wait for them to end.
void KillProcessesByName(const std::u16string& exeName);

} // namespace Corvane
