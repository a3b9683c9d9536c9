#pragma once
// Manifest.mbdb, the manifest of backups of devices before iOS 10: a 6-byte header, then one
// big-endian record per file and folder.
#include "PlatformStandIns/BackupWriter/BackupFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace StandIn {

class MbdbWriter {
public:
    // The whole manifest's bytes. Throws std::length_error for a text longer than a record can hold.
    static std::string Encode(const std::vector<BackupFile>& files);

    // Throws BackupWriteError (BackupUnwritable) when the file cannot be written.
    static void Write(const std::filesystem::path& path, const std::vector<BackupFile>& files);

private:
    explicit MbdbWriter(std::string& out) : out_(out) {}

    void AppendRecord(const BackupFile& file);
    void AppendString(std::string_view text);
    void AppendAbsent();
    template <typename T> void AppendBigEndian(T value);

    std::string& out_;
};

} // namespace StandIn
