/*
 * Turns BackupFile entries into Manifest.mbdb bytes: Encode puts the header into a string, and a
 * writer bound to that string by reference appends one record per file in vector order. Texts go
 * out as a 16-bit big-endian length plus their bytes, with 0xFFFF marking an absent one, and
 * numbers go out most significant byte first at the width of their type.
 */
#include "PlatformStandIns/BackupWriter/MbdbWriter.h"

#include "PlatformStandIns/BackupWriter/BackupWriteResult.h"

#include <fstream>
#include <stdexcept>

namespace StandIn {

namespace {

// The explicit length keeps the final zero byte, which a length taken from the terminator would
// drop.
constexpr std::string_view kHeader{"mbdb\x05\x00", 6};
// A length of 0xFFFF marks a string the record does not have.
constexpr std::uint16_t kAbsentLength = 0xFFFF;

} // namespace

std::string MbdbWriter::Encode(const std::vector<BackupFile>& files)
{
    std::string out(kHeader);
    MbdbWriter writer(out);
    for (const auto& file : files) {
        writer.AppendRecord(file);
    }
    return out;
}

void MbdbWriter::Write(const std::filesystem::path& path, const std::vector<BackupFile>& files)
{
    // Encoding first means a length_error is thrown before the target is opened and truncated.
    const std::string bytes = Encode(files);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, so a failed open, write or flush all end up here.
    if (!out) {
        throw BackupWriteError(BackupWriteStatus::BackupUnwritable, "cannot write " + path.string());
    }
}

void MbdbWriter::AppendRecord(const BackupFile& file)
{
    AppendString(file.domain);
    AppendString(file.relativePath);
    AppendAbsent();  // link target: links are never backed up
    if (file.contentHash) {
        AppendString({reinterpret_cast<const char*>(file.contentHash->data()), file.contentHash->size()});
    } else {
        AppendAbsent();
    }
    AppendAbsent();  // encryption key: the backup is not encrypted
    AppendBigEndian(file.mode);
    AppendBigEndian(file.inode);
    AppendBigEndian(kMobileUserId);
    AppendBigEndian(kMobileGroupId);
    AppendBigEndian(file.lastModified);
    AppendBigEndian(file.lastStatusChange);
    AppendBigEndian(file.birth);
    AppendBigEndian(file.size);
    AppendBigEndian(file.isFolder ? kFolderProtectionClass : kFileProtectionClass);
    AppendBigEndian(std::uint8_t{0});  // no extended properties
}

void MbdbWriter::AppendString(std::string_view text)
{
    // Empty text is written as absent, so a reader sees no difference between the two.
    if (text.empty()) {
        AppendAbsent();
        return;
    }
    // 0xFFFF is the absent marker, so the longest text is 65534 bytes; "abc" becomes 00 03 61 62
    // 63.
    if (text.size() >= kAbsentLength) {
        throw std::length_error("a manifest text of " + std::to_string(text.size()) + " bytes is too long");
    }
    AppendBigEndian(static_cast<std::uint16_t>(text.size()));
    out_.append(text);
}

void MbdbWriter::AppendAbsent()
{
    AppendBigEndian(kAbsentLength);
}

template <typename T> void MbdbWriter::AppendBigEndian(T value)
{
    // Starts at the highest byte: a uint32_t 0x01020304 gives 01 02 03 04, and a one-byte value
    // runs the loop once, with shift 0.
    for (int shift = 8 * (static_cast<int>(sizeof(T)) - 1); shift >= 0; shift -= 8) {
        out_ += static_cast<char>((value >> shift) & 0xFF);
    }
}

} // namespace StandIn
