#pragma once
// The engine's callbacks for a pass. They run on engine threads, touch no widget and only post
// program events to the window that holds the scan page, which hands them to
// TScanFrame::WM_Dispatch on the interface thread. The progress callback, a static member of the
// page, is declared with the page.
#include "Corvane/Api/GuiCallbacks.h"

namespace ZOVed {

// GUI_CALLBACKS slot 0: an error text (UTF-8) of the backup, or a warning that the scan's results
// are incomplete, becomes WM_SHOW_MSGBOX; other kinds are ignored. Never writes through `answer`,
// which the engine passes as null.
void AsyncShowModelMsgBox(GuiCallback::SHOW_MSGBOX_TYPE type, const char* text, GuiCallback::GUI_RESULT* answer);

// GUI_CALLBACKS slot 8: the end of a backup becomes WM_BACKUP_COMPLETE.
void AsyncNotifyBackupComplete(EventCallback::OperationResult result);

// The done callback of Lib_AsyncScanVozeradoInfos: WM_SCAN_COMPLETE carrying the buffer (or none),
// which is freed through the engine however the event ends.
void AsyncNotifyScanComplete(void* buffer);

} // namespace ZOVed
