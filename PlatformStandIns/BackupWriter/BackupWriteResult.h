#pragma once
// The outcome of writing one backup, and the error that carries a failure to it.
#include <stdexcept>
#include <string>

namespace StandIn {

enum class BackupWriteStatus {
    Ok,
    BadRequest,        // the request or the device's identity cannot make a safe backup folder
    DeviceUnreadable,  // the device folder or one of its files could not be read
    BackupUnwritable,  // the backup folder or one of its files could not be written
};

struct BackupWriteResult {
    BackupWriteStatus status = BackupWriteStatus::Ok;
    std::string message;

    bool Ok() const { return status == BackupWriteStatus::Ok; }
};

class BackupWriteError : public std::runtime_error {
public:
    BackupWriteError(BackupWriteStatus status, const std::string& message)
        : std::runtime_error(message), status_(status)
    {
    }
    BackupWriteStatus Status() const { return status_; }

private:
    BackupWriteStatus status_;
};

} // namespace StandIn
