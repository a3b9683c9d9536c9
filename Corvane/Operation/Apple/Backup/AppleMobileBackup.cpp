// The backup driver's start, abort and worker.
#include "Corvane/Operation/Apple/Backup/AppleMobileBackup.h"

#include "Corvane/Api/GuiCallbackSlot.h"
#include "Corvane/Common/EngineLog.h"
#include "Corvane/Common/KillProcessesByName.h"
#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/WindowsFileObj.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleInstallInfo.h"

#include <chrono>
#include <exception>
#include <optional>

namespace Corvane {

namespace {

constexpr char16_t kToolName[] = u"AppleMobileBackup.exe";
constexpr char kPipeName[] = "MobileBackUp";
constexpr char kPipeFullName[] = "\\\\.\\pipe\\MobileBackUp";
// Once the pipe is closed the tool ends by itself; one that does not is ended after this.
constexpr std::chrono::milliseconds kToolExitGrace{2000};
constexpr char kStartName[] = "AppleMobileBackup::StartAMBackUp";
constexpr char kWorkerName[] = "AppleMobileBackup::ReadAMBackupPipeMsgInThread";
// Readers of the log know the backup driver's lines by the source file "AMBackup.cpp", and the
// lines they search for by fixed numbers, so that renaming or editing this file never changes
// what they find.
constexpr char kLogSourceFile[] = "AMBackup.cpp";
constexpr int kToolMissingLine = 31;
constexpr int kEmptyReadLine = 116;
constexpr int kManyEmptyReadsLine = 122;

// The tool in the Mobile Device Support folder, or, for a 32-bit installation, in the same
// place below "Program Files (x86)".
std::optional<std::u16string> FindBackupTool()
{
    std::u16string path = AppleInstallInfo::mobileDeviceSupportDir + kToolName;
    if (WindowsFileObj(path).Exists()) {
        return path;
    }
    const std::u16string programFiles = u"Program Files";
    if (const auto at = path.find(programFiles); at != std::u16string::npos) {
        path.replace(at, programFiles.size(), u"Program Files (x86)");
    }
    return WindowsFileObj(path).Exists() ? std::optional(path) : std::nullopt;
}

void Fail(AppleMobileBackup::ThreadCtx& ctx, const char* reason)
{
    ctx.result = EventCallback::OPERATION_FAILED;
    ctx.failureReason = reason;
}

// The first six empty reads in a row are logged one by one, then every hundred-and-first.
void LogEmptyRead(int& emptyReads)
{
    if (emptyReads >= 100) {
        Log::ErrorAt(kLogSourceFile, kManyEmptyReadsLine, kWorkerName, "receive empty from AMB pipe over 100 times!");
        emptyReads = 0;
        return;
    }
    if (emptyReads <= 5) {
        Log::ErrorAt(kLogSourceFile, kEmptyReadLine, kWorkerName, "receive data from AMB pipe is empty!");
    }
    ++emptyReads;
}

} // namespace

AppleMobileBackup::~AppleMobileBackup()
{
    AbortAndWait();
}

bool AppleMobileBackup::StartAMBackUp(const std::string& udid, const std::string& rootDir, std::int32_t mode)
{
    if (mode != AMB_MODE_BACKUP && mode != AMB_MODE_RESTORE) {
        Log::ErrorAt(kLogSourceFile, __LINE__, kStartName, "unknown backup mode %d!", mode);
        return false;
    }
    const auto toolPath = FindBackupTool();
    if (!toolPath) {
        Log::ErrorAt(kLogSourceFile, kToolMissingLine, kStartName, "AppleMobileBackup.exe not exists!");
        return false;
    }

    const std::lock_guard guard(workerLock_);
    StopWorker();
    // No copy of the tool from an earlier run may hold the pipe or the device.
    KillProcessesByName(kToolName);

    auto ctx = std::make_unique<ThreadCtx>();
    ctx->udid = udid;
    ctx->rootDir = rootDir;
    ctx->mode = mode;
    if (!ctx->pipe.Create(kPipeName)) {
        Log::ErrorAt(kLogSourceFile, __LINE__, kStartName, "cannot create the pipe %s!", kPipeFullName);
        return false;
    }
    abort_ = false;
    if (!ctx->tool.StartHidden({ToSystemPath(*toolPath), "--pipe", kPipeFullName})) {
        Log::ErrorAt(kLogSourceFile, __LINE__, kStartName, "cannot start %s!",
                     ToSystemPath(*toolPath).c_str());
        return false;
    }
    try {
        worker_ = std::thread(&AppleMobileBackup::ReadAMBackupPipeMsgInThread, this, std::move(ctx));
    } catch (const std::exception& error) {
        // The context, and with it the tool and the pipe, went with the failed thread's arguments.
        Log::ErrorAt(kLogSourceFile, __LINE__, kStartName, "cannot start the worker: %s", error.what());
        return false;
    }
    return true;
}

void AppleMobileBackup::AbortAMBackUpImmediately()
{
    abort_ = true;
    KillProcessesByName(kToolName);
    if (const auto notify = TakeSlot(callbacks_.pfnNotifyBackupComplete)) {
        notify(EventCallback::OPERATION_CANCELLED);
    }
}

void AppleMobileBackup::AbortAndWait()
{
    const std::lock_guard guard(workerLock_);
    StopWorker();
}

void AppleMobileBackup::StopWorker()
{
    if (worker_.joinable()) {
        abort_ = true;
        worker_.join();
    }
}

void AppleMobileBackup::ReadAMBackupPipeMsgInThread(std::unique_ptr<ThreadCtx> ctx)
{
    try {
        Converse(*ctx);
    } catch (const std::exception& error) {
        Log::ErrorAt(kLogSourceFile, __LINE__, kWorkerName, "backup conversation failed: %s", error.what());
        Fail(*ctx, kBackupUnfinishedReason);
    }
    if (ctx->result != EventCallback::OPERATION_SUCCEEDED) {
        KillProcessesByName(kToolName);
        ctx->tool.Kill();
    }
    // Closing the pipe tells the tool to end; it is reaped before the outcome is reported.
    ctx->pipe.Close();
    if (!ctx->tool.WaitFor(kToolExitGrace)) {
        ctx->tool.Kill();
    }
    ReportFailureReason(*ctx);
    ReportCompletion(ctx->result);
}

void AppleMobileBackup::Converse(ThreadCtx& ctx)
{
    switch (ctx.pipe.WaitForClient(ctx.tool.Pid(), ctx.tool.ExitDescriptor(), abort_)) {
    case NamedPipe::ConnectStatus::Connected:
        break;
    case NamedPipe::ConnectStatus::Stopped:
        ctx.result = EventCallback::OPERATION_CANCELLED;
        return;
    case NamedPipe::ConnectStatus::ClientGone:
    case NamedPipe::ConnectStatus::Failed:
        Log::ErrorAt(kLogSourceFile, __LINE__, kWorkerName, "AppleMobileBackup.exe never connected to the AMB pipe!");
        Fail(ctx, kToolNotStartedReason);
        return;
    }
    const std::string request = ctx.mode == AMB_MODE_BACKUP ? BuildBackupRequest(ctx) : BuildRestoreRequest(ctx);
    if (!ctx.pipe.WriteMessage(request)) {
        Log::ErrorAt(kLogSourceFile, __LINE__, kWorkerName, "cannot send the request on the AMB pipe!");
        Fail(ctx, kToolStoppedReason);
        return;
    }
    ctx.result = EventCallback::OPERATION_SUCCEEDED;
    int emptyReads = 0;
    for (;;) {
        auto read = ctx.pipe.ReadMessage(&abort_);
        switch (read.status) {
        case NamedPipe::ReadStatus::Message:
            if (!HandlePipeMessage(ctx, read.text)) {
                return;
            }
            break;
        case NamedPipe::ReadStatus::Empty:
            LogEmptyRead(emptyReads);
            break;
        case NamedPipe::ReadStatus::Closed:
            Log::ErrorAt(kLogSourceFile, __LINE__, kWorkerName, "AMB pipe closed before the backup ended!");
            Fail(ctx, kToolStoppedReason);
            return;
        case NamedPipe::ReadStatus::Stopped:
            ctx.result = EventCallback::OPERATION_CANCELLED;
            return;
        }
    }
}

void AppleMobileBackup::ReportFailureReason(const ThreadCtx& ctx) const
{
    // After an abort the user asked for the end: how the tool went is no news to them.
    if (abort_ || ctx.result != EventCallback::OPERATION_FAILED || ctx.failureReason.empty()) {
        return;
    }
    ShowMessage(callbacks_, GuiCallback::SHOW_MSGBOX_ERROR, ctx.failureReason.c_str());
}

void AppleMobileBackup::ReportCompletion(EventCallback::OperationResult result)
{
    // After an abort the abort itself reported the cancel, or a new start owns the slot.
    if (abort_) {
        return;
    }
    if (const auto notify = TakeSlot(callbacks_.pfnNotifyBackupComplete)) {
        notify(result);
    }
}

} // namespace Corvane
