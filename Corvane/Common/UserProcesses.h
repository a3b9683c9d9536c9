#pragma once
// Finds the user's running copies of a program by the file name of their executable.
#include "Corvane/Common/UniqueFd.h"

#include <functional>
#include <string>

namespace Corvane {

// Calls `visit` with a process descriptor (ProcessDescriptor.h) of each process of the user,
// other than the calling one, whose executable's file name equals `exeName` ignoring letter case,
// until `visit` returns false. Processes of other users, and those whose executable cannot be
// read, are passed over.
void ForEachUserProcessNamed(const std::u16string& exeName, const std::function<bool(UniqueFd& process)>& visit);

} // namespace Corvane
