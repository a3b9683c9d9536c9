#pragma once
// One file or folder of a backup: where the device keeps it, where it comes from, and the
// metadata its manifest record carries.
#include "Corvane/Common/Sha1.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace StandIn {

// The device's "mobile" account owns every file a backup holds.
inline constexpr std::uint32_t kMobileUserId = 501;
inline constexpr std::uint32_t kMobileGroupId = 501;
// Files are readable once the device was first unlocked; folders carry no class.
inline constexpr std::uint8_t kFileProtectionClass = 3;
inline constexpr std::uint8_t kFolderProtectionClass = 0;

struct BackupFile {
    std::string domain;
    std::string relativePath;
    std::filesystem::path source;
    bool isFolder = false;
    std::uint64_t size = 0;
    std::uint16_t mode = 0;
    std::uint64_t inode = 0;
    std::uint32_t lastModified = 0;
    std::uint32_t lastStatusChange = 0;
    std::uint32_t birth = 0;
    std::string fileId;                     // names the stored file
    std::optional<Corvane::Sha1Digest> contentHash;  // set once the content is stored
};

} // namespace StandIn
