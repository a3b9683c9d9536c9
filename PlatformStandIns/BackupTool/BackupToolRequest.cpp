/*
 * Turns the engine's message into a BackupToolRequest. The message is parsed as a property list,
 * and its request name picks both the kind and the options dictionary that holds the root folder.
 * The request is refused unless the device identifier and the root folder are both non-empty.
 */
#include "PlatformStandIns/BackupTool/BackupToolRequest.h"

#include "PlatformStandIns/BackupWriter/PlistHandle.h"

#include <limits>

namespace StandIn {

std::optional<BackupToolRequest> ParseBackupToolRequest(const std::string& message)
{
    // plist_from_memory takes a 32-bit length, so a longer message is refused rather than cut
    // short.
    if (message.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    plist_t parsed = nullptr;
    plist_from_memory(message.data(), static_cast<std::uint32_t>(message.size()), &parsed);
    const Corvane::PlistOwner root(parsed);
    // parsed starts null, so a message that does not parse fails the !root test.
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        return std::nullopt;
    }
    BackupToolRequest request;
    const std::string name = StringItem(root.get(), "AMSRequestKey");
    const char* optionsKey = nullptr;
    if (name == "AMSBackupRequest") {
        request.kind = BackupToolRequest::Kind::Backup;
        optionsKey = "AMSBackupApplicationsKey";
    } else if (name == "AMSRestoreWithApplicationsRequest") {
        request.kind = BackupToolRequest::Kind::Restore;
        optionsKey = "AMSRestoreRestoreOptionsKey";
    } else {
        return std::nullopt;
    }
    request.udid = StringItem(root.get(), "AMSTargetIdentifierKey");
    request.rootDirectory = StringItem(plist_dict_get_item(root.get(), optionsKey), "RootDirectory");
    if (request.udid.empty() || request.rootDirectory.empty()) {
        return std::nullopt;
    }
    return request;
}

} // namespace StandIn
