#pragma once
// The device backup, made by Apple's backup tool (AppleMobileBackup.exe of the Mobile Device
// Support folder) and driven over a named pipe. A start ends stale copies of the tool, makes
// the pipe, starts the tool hidden with the pipe's name and a worker thread that sends the tool
// one request and turns its messages into calls of the program's callbacks: progress, an error
// text, and at the end the backup's outcome, reported once per backup. A backup that fails is
// always explained: by the tool's own error text, or else by a plain reason of the driver's.
#include "Corvane/Api/GuiCallbacks.h"
#include "Corvane/Common/ChildProcess.h"
#include "Corvane/Common/Platform/NamedPipe.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Corvane {

enum AMB_MODE : std::int32_t {
    AMB_MODE_BACKUP = 0,
    AMB_MODE_RESTORE = 1,
};

class AppleMobileBackup {
public:
    // What the user is told when the backup fails without the tool saying why.
    static constexpr char kToolNotStartedReason[] = "The backup tool could not be started.";
    static constexpr char kToolStoppedReason[] = "The backup tool stopped before the backup was finished.";
    static constexpr char kBackupUnfinishedReason[] = "The backup could not be finished.";

    // One backup: made by the start, owned by its worker thread.
    struct ThreadCtx {
        std::string udid;     // the device's "Device UUID" (UTF-8)
        std::string rootDir;  // the backup root (UTF-8); the tool writes a folder per device below it
        std::int32_t mode = AMB_MODE_BACKUP;
        NamedPipe pipe;
        ChildProcess tool;
        EventCallback::OperationResult result = EventCallback::OPERATION_SUCCEEDED;
        // Why the backup failed, in plain words for the user, when the tool did not say so
        // itself; empty otherwise.
        std::string failureReason;
    };

    // The program's callbacks are read from `callbacks` when they are called; the record must
    // outlive this object.
    explicit AppleMobileBackup(GUI_CALLBACKS& callbacks) : callbacks_(callbacks) {}
    // Ends a running backup and waits for its worker (AbortAndWait).
    ~AppleMobileBackup();
    AppleMobileBackup(const AppleMobileBackup&) = delete;
    AppleMobileBackup& operator=(const AppleMobileBackup&) = delete;

    // Starts a backup (mode AMB_MODE_BACKUP) or a restore (AMB_MODE_RESTORE) of the device and
    // returns once the tool runs; the outcome arrives through pfnNotifyBackupComplete. False,
    // with an error line in the log, when the mode is neither, the tool is not in the Mobile
    // Device Support folder, or the pipe or the tool cannot be started; then nothing runs. A
    // backup still running is ended first, and its end is not reported: the program has already
    // installed its callbacks for the new one.
    bool StartAMBackUp(const std::string& udid, const std::string& rootDir, std::int32_t mode);

    // Asks a running backup to stop, ends the tool and reports OPERATION_CANCELLED at once
    // (when pfnNotifyBackupComplete is set and the backup's end was not reported yet). Does not
    // wait for the worker.
    void AbortAMBackUpImmediately();

    // For the engine's shut-down: ends a running backup without reporting anything and returns
    // only once its worker thread has ended, so no thread runs engine code afterwards.
    void AbortAndWait();

    // Takes one message of the tool. True when the conversation goes on; false when it ended,
    // with `ctx.result` set to its outcome.
    bool HandlePipeMessage(ThreadCtx& ctx, const std::string& message) const;

    // The request texts, XML property lists with the udid and the root folder escaped.
    static std::string BuildBackupRequest(const ThreadCtx& ctx);
    static std::string BuildRestoreRequest(const ThreadCtx& ctx);

private:
    void ReadAMBackupPipeMsgInThread(std::unique_ptr<ThreadCtx> ctx);
    void Converse(ThreadCtx& ctx);
    void ReportFailureReason(const ThreadCtx& ctx) const;
    void ReportCompletion(EventCallback::OperationResult result);
    void StopWorker();

    GUI_CALLBACKS& callbacks_;
    // Set by an abort (and by a start that supersedes a backup), cleared by each start.
    std::atomic<bool> abort_{false};
    // Guards `worker_` between starts and the shut-down.
    std::mutex workerLock_;
    std::thread worker_;
};

} // namespace Corvane
