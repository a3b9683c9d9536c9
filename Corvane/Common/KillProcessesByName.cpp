/*
 * Ends each process that ForEachUserProcessNamed reports for the given executable name by sending
 * SIGKILL through its process descriptor.
 */
#include "Corvane/Common/KillProcessesByName.h"

#include "Corvane/Common/ProcessDescriptor.h"
#include "Corvane/Common/UserProcesses.h"

#include <signal.h>

namespace Corvane {

void KillProcessesByName(const std::u16string& exeName)
{
    ForEachUserProcessNamed(exeName, [](UniqueFd& process, pid_t) {
        SignalProcessDescriptor(process.Get(), SIGKILL);
        return true;
    });
}

} // namespace Corvane
