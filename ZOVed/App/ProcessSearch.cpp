#include "ZOVed/App/ProcessSearch.h"

#include "Corvane/Common/ProcessDescriptor.h"
#include "Corvane/Common/UserProcesses.h"

#include <QCoreApplication>
#include <QTimer>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ZOVed {

namespace {

// How long a program asked to close may take before it is ended by force.
constexpr int kGraceMillis = 5000;

// A process asked to close that may not have ended yet.
struct ClosingProcess {
    Corvane::UniqueFd descriptor;
    pid_t pid = 0;
};

// The processes asked to close, kept until they have ended. Used on the interface thread only,
// where the search runs and the timers that end them by force fire.
std::vector<std::shared_ptr<ClosingProcess>> s_closingProcesses;

// A process descriptor becomes readable when its process has ended.
bool HasEnded(const Corvane::UniqueFd& process)
{
    pollfd ready{process.Get(), POLLIN, 0};
    return ::poll(&ready, 1, 0) != 0;
}

// True when the process of this id was asked to close already. An id cannot name another
// process while the one asked has not ended, and ended ones are forgotten first.
bool IsClosing(pid_t pid)
{
    std::erase_if(s_closingProcesses, [](const auto& closing) { return HasEnded(closing->descriptor); });
    return std::any_of(s_closingProcesses.begin(), s_closingProcesses.end(),
                       [pid](const auto& closing) { return closing->pid == pid; });
}

void AskToCloseThenEnd(Corvane::UniqueFd process, pid_t pid)
{
    Corvane::SignalProcessDescriptor(process.Get(), SIGTERM);
    auto closing = std::make_shared<ClosingProcess>(ClosingProcess{std::move(process), pid});
    s_closingProcesses.push_back(closing);
    QTimer::singleShot(kGraceMillis, QCoreApplication::instance(), [closing] {
        if (!HasEnded(closing->descriptor)) {
            Corvane::SignalProcessDescriptor(closing->descriptor.Get(), SIGKILL);
        }
    });
}

} // namespace

bool util_FindProcessByName(const QString& name, bool kill)
{
    bool found = false;
    Corvane::ForEachUserProcessNamed(name.toStdU16String(), [&found, kill](Corvane::UniqueFd& process, pid_t pid) {
        if (IsClosing(pid)) {
            return true;
        }
        found = true;
        if (kill) {
            AskToCloseThenEnd(std::move(process), pid);
        }
        return false;
    });
    return found;
}

} // namespace ZOVed
