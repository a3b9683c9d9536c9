#include "ZOVed/Common/ProgramEvent.h"

#include <QCoreApplication>

namespace ZOVed {

ProgramEvent::ProgramEvent(ProgramMessage message, std::uint64_t wParamValue, std::uint64_t lParamValue)
    : QEvent(static_cast<QEvent::Type>(message)), wParam(wParamValue), lParam(lParamValue)
{
}

bool ProgramEvent::IsProgramMessage(const QEvent& event)
{
    switch (static_cast<int>(event.type())) {
    case WM_DEVICE_CONNECTED:
    case WM_DEVICE_DISCONNECTED:
    case WM_SHOW_MSGBOX:
    case WM_SHOW_PROGRESS:
    case WM_BACKUP_COMPLETE:
    case WM_SCAN_COMPLETE:
        return true;
    default:
        return false;
    }
}

void PostProgramEvent(QObject* receiver, std::unique_ptr<ProgramEvent> event)
{
    if (receiver != nullptr) {
        // The queue owns the event from here, also when the receiver is gone before it runs.
        QCoreApplication::postEvent(receiver, event.release());
    }
}

} // namespace ZOVed
