#pragma once
// The messages that engine threads post to the main window, as Qt events whose types are the
// message numbers. Whatever a message carries travels inside its event by value (a text) or in
// an owning holder (an engine buffer), so no receiver ever frees a pointer on the word of a
// message, and an event dropped unhandled still frees what it owns.
#include <QEvent>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

#include "ZOVed/Engine/EngineBuffer.h"

namespace ZOVed {

enum ProgramMessage : int {
    WM_DEVICE_CONNECTED = 1236,     // wParam: the device handle
    WM_DEVICE_DISCONNECTED = 1238,  // wParam: the device handle
    WM_SHOW_MSGBOX = 1240,          // wParam: the GuiCallback::SHOW_MSGBOX_TYPE; text: the engine's text;
                                    // lParam: the engine's answer pointer, unused
    WM_SHOW_PROGRESS = 1242,        // wParam: the backup percentage; lParam: the engine's answer pointer, unused
    WM_BACKUP_COMPLETE = 1244,      // wParam: the EventCallback::OperationResult
    WM_SCAN_COMPLETE = 1246,        // buffer: the VozeradoInfosBuffer, or none
};

class ProgramEvent : public QEvent {
public:
    ProgramEvent(ProgramMessage message, std::uint64_t wParam, std::uint64_t lParam = 0);

    ProgramMessage Message() const { return static_cast<ProgramMessage>(type()); }
    static bool IsProgramMessage(const QEvent& event);

    std::uint64_t wParam = 0;
    std::uint64_t lParam = 0;
    QString text;         // WM_SHOW_MSGBOX
    EngineBuffer buffer;  // WM_SCAN_COMPLETE
};

// Posts the event to the receiver's queue; it is handled on the receiver's thread, in the order
// posted. Safe to call from any thread. Without a receiver the event is dropped, and with it
// whatever it owns.
void PostProgramEvent(QObject* receiver, std::unique_ptr<ProgramEvent> event);

} // namespace ZOVed
