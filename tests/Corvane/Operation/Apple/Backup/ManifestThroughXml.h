#pragma once
// The road the manifest reader took before it read Manifest.db records in place: each record
// turned into XML by CoreFoundation (which must be bound) and read back. Tests compare the two.
#include <filesystem>
#include <string_view>
#include <tuple>
#include <vector>

#include "Corvane/Operation/Apple/Backup/ManifestEntry.h"

// The fields a record gives, as the XML road reads them from `record`.
Corvane::ManifestEntry ReadRecordThroughXml(std::string_view record);

// One entry per row of the Files table, in table order, read through XML.
std::vector<Corvane::ManifestEntry> ReadManifestDbThroughXml(const std::filesystem::path& manifestDb);

// What a row of the manifest tells: its names and the archived numbers.
inline auto EntryFields(const Corvane::ManifestEntry& e)
{
    return std::tuple(e.fileId, e.domain, e.relativePath, e.size, e.birth, e.lastModified, e.groupId, e.userId,
                      e.inodeNumber, e.lastStatusChange, e.mode, e.protectionClass);
}
