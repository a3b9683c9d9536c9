#pragma once
// The "file" column of Manifest.db: a file's record archived the way the device's backup
// service archives it (a keyed archive of one MBFile object, as a binary property list).
#include "PlatformStandIns/BackupWriter/BackupFile.h"

#include <string>

namespace StandIn {

std::string ArchiveFileRecord(const BackupFile& file);

} // namespace StandIn
