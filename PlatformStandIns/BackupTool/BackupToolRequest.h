#pragma once
// The one request the engine sends the backup tool.
#include <optional>
#include <string>

namespace StandIn {

struct BackupToolRequest {
    enum class Kind { Backup, Restore };
    Kind kind = Kind::Backup;
    std::string udid;           // "AMSTargetIdentifierKey"
    std::string rootDirectory;  // "RootDirectory" of the request's options
};

// Reads a request (an XML or binary property list). Nothing when it is not a dictionary, names
// another request, or lacks the device or the root folder.
std::optional<BackupToolRequest> ParseBackupToolRequest(const std::string& message);

} // namespace StandIn
