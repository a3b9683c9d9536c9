#include "ZOVed/App/ProcessSearch.h"

#include "Corvane/Common/ProcessDescriptor.h"
#include "Corvane/Common/UserProcesses.h"

#include <QCoreApplication>
#include <QTimer>

#include <poll.h>
#include <signal.h>

#include <memory>

namespace ZOVed {

namespace {

// How long a program asked to close may take before it is ended by force.
constexpr int kGraceMillis = 5000;

// A process descriptor becomes readable when its process has ended.
bool HasEnded(const Corvane::UniqueFd& process)
{
    pollfd ready{process.Get(), POLLIN, 0};
    return ::poll(&ready, 1, 0) != 0;
}

void AskToCloseThenEnd(Corvane::UniqueFd process)
{
    Corvane::SignalProcessDescriptor(process.Get(), SIGTERM);
    auto held = std::make_shared<Corvane::UniqueFd>(std::move(process));
    QTimer::singleShot(kGraceMillis, QCoreApplication::instance(), [held] {
        if (!HasEnded(*held)) {
            Corvane::SignalProcessDescriptor(held->Get(), SIGKILL);
        }
    });
}

} // namespace

bool util_FindProcessByName(const QString& name, bool kill)
{
    bool found = false;
    Corvane::ForEachUserProcessNamed(name.toStdU16String(), [&found, kill](Corvane::UniqueFd& process) {
        found = true;
        if (kill) {
            AskToCloseThenEnd(std::move(process));
        }
        return false;
    });
    return found;
}

} // namespace ZOVed
