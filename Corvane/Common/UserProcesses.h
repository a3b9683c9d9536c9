#pragma once
// Finds the user's running copies of a program by the file name of their executable.
#include "Corvane/Common/UniqueFd.h"

#include <sys/types.h>

#include <functional>
#include <string>

namespace Corvane {

// Calls `visit` with a process descriptor (ProcessDescriptor.h) and the id of each process of the
// user, other than the calling one, whose executable's file name equals `exeName` ignoring letter
// case, until `visit` returns false. Processes of other users, and those whose executable cannot
// be read, are passed over. The id names that process only until it has ended; act through the
// descriptor.
void ForEachUserProcessNamed(const std::u16string& exeName,
                             const std::function<bool(UniqueFd& process, pid_t pid)>& visit);

} // namespace Corvane
