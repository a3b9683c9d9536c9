#pragma once
// A backup stores each file under the SHA-1 of its domain, "-" and its relative path.
#include <string>
#include <string_view>

namespace StandIn {

// 40 lower-case hexadecimal digits, as real backups name their stored files.
std::string BackupFileId(std::string_view domain, std::string_view relativePath);

} // namespace StandIn
