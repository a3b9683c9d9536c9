#include "ZOVed/ScanPage/ScanCallbacks.h"

#include "ZOVed/Common/ProgramEvent.h"
#include "ZOVed/ScanPage/TScanFrame.h"

namespace ZOVed {

namespace {

// ScanFrame is set before any callback is installed and its receiver never changes, so both may
// be read here without a lock. Without a page the event is dropped, freeing what it carries.
void PostToScanPage(std::unique_ptr<ProgramEvent> event)
{
    PostProgramEvent(ScanFrame != nullptr ? ScanFrame->EventReceiver() : nullptr, std::move(event));
}

std::uint64_t PointerWord(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

} // namespace

void AsyncShowModelMsgBox(GuiCallback::SHOW_MSGBOX_TYPE type, const char* text, GuiCallback::GUI_RESULT* answer)
{
    if (type != GuiCallback::SHOW_MSGBOX_ERROR && type != GuiCallback::SHOW_MSGBOX_WARNING) {
        return;
    }
    auto event = std::make_unique<ProgramEvent>(WM_SHOW_MSGBOX, static_cast<std::uint32_t>(type), PointerWord(answer));
    event->text = QString::fromUtf8(text != nullptr ? text : "");
    PostToScanPage(std::move(event));
}

void TScanFrame::AsyncShowProgress(GuiCallback::SHOW_PROGRESS_TYPE type, std::int32_t percent,
                                   GuiCallback::GUI_RESULT* answer)
{
    if (type != GuiCallback::SHOW_PROGRESS_BACKUP) {
        return;
    }
    const auto signedPercent = static_cast<std::int64_t>(percent);
    PostToScanPage(std::make_unique<ProgramEvent>(WM_SHOW_PROGRESS, static_cast<std::uint64_t>(signedPercent),
                                                  PointerWord(answer)));
    if (answer != nullptr && ScanFrame != nullptr && ScanFrame->cancelRequested.load()) {
        *answer = GuiCallback::GUI_RESULT_ABORT;
    }
}

void AsyncNotifyBackupComplete(EventCallback::OperationResult result)
{
    PostToScanPage(std::make_unique<ProgramEvent>(WM_BACKUP_COMPLETE, static_cast<std::uint32_t>(result)));
}

void AsyncNotifyScanComplete(void* buffer)
{
    // The holder owns the buffer from here; no bare copy of the pointer travels beside it.
    auto event = std::make_unique<ProgramEvent>(WM_SCAN_COMPLETE, 0);
    event->buffer = EngineBuffer(buffer);
    PostToScanPage(std::move(event));
}

} // namespace ZOVed
