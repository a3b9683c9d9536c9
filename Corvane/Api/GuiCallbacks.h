#pragma once
// The program's callbacks, a record the engine owns and the program fills: nine function-pointer
// slots in a fixed order, shared with the program across the library boundary. The engine calls a
// slot only when it is not null, and never with one of its own locks held.
#include <cstdint>

namespace GuiCallback {

enum SHOW_MSGBOX_TYPE : std::int32_t {
    SHOW_MSGBOX_WARNING = 1,  // a scan's results are incomplete: the text says why
    SHOW_MSGBOX_ERROR = 2,    // an error text to show
};

enum SHOW_PROGRESS_TYPE : std::int32_t {
    SHOW_PROGRESS_BACKUP = 0,  // a backup percentage
};

// The program's answer to a call. The engine presets GUI_RESULT_CONTINUE before a progress call;
// any other value found there afterwards asks to stop.
enum GUI_RESULT : std::int32_t {
    GUI_RESULT_CONTINUE = -3,
    GUI_RESULT_ABORT = -4,
};

} // namespace GuiCallback

namespace EventCallback {

enum OperationResult : std::int32_t {
    OPERATION_SUCCEEDED = 0,
    OPERATION_CANCELLED = 1,  // by the program's answer to a progress call, or by an abort
    OPERATION_FAILED = 2,
};

} // namespace EventCallback

struct GUI_CALLBACKS {
    // An error text (UTF-8) of a backup, or a warning that a scan's results are incomplete,
    // called just before the scan's completion; the answer pointer is null.
    void (*pfnShowModelMsgBox)(GuiCallback::SHOW_MSGBOX_TYPE type, const char* text, GuiCallback::GUI_RESULT* answer);
    void (*pfnReserved1)();
    void (*pfnReserved2)();
    // A backup percentage; the program may write GUI_RESULT_ABORT into the answer to cancel.
    void (*pfnShowProgress)(GuiCallback::SHOW_PROGRESS_TYPE type, std::int32_t percent, GuiCallback::GUI_RESULT* answer);
    void (*pfnReserved4)();
    void (*pfnReserved5)();
    // The device handle: the engine's device object, opaque to the program.
    void (*pfnOnDeviceConnected)(void* device);
    // The handle is valid only during the call: the engine releases the device afterwards.
    void (*pfnOnDeviceDisconnected)(void* device);
    // The end of a backup, reported once per backup. The engine takes the pointer out of the slot
    // (the slot becomes null) when it reports, so the program installs it before each backup.
    void (*pfnNotifyBackupComplete)(EventCallback::OperationResult result);
};

static_assert(sizeof(GUI_CALLBACKS) == 9 * sizeof(void*), "nine pointer slots, nothing between them");
