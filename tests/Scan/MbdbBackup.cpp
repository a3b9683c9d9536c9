/*
 * Builds a small test backup in the older mbdb style. Each added file gets a binary record
 * appended to the in-memory `records_` string. Its content is written to `dir_` under a name
 * derived from its domain and path. `WriteManifest` writes a 6-byte header followed by all
 * records, so it must run after the last file is added.
 */
#include "tests/Scan/MbdbBackup.h"

#include <cstdint>
#include <fstream>
#include <utility>

#include "Corvane/Common/Sha1.h"

namespace Corvane::ScanTests {

namespace {

void PutU16(std::string& out, std::uint16_t value)
{
    // Writes two bytes, high byte first; 0x1234 becomes 0x12 then 0x34.
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value & 0xFF);
}

void PutString(std::string& out, const std::string& text)
{
    if (text.empty()) {
        // An empty field is written as the length 0xFFFF with no bytes after it, not as length 0.
        PutU16(out, 0xFFFF);
        return;
    }
    // A non-empty field is its length then its bytes; "ab" is written as 00 02 'a' 'b'.
    PutU16(out, static_cast<std::uint16_t>(text.size()));
    out += text;
}

std::string FileIdOf(const std::string& domain, const std::string& relativePath)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    // The digest covers domain, '-' and path, such as "CameraRollDomain-Media/x.jpg". Each byte
    // becomes two lowercase hex digits, high half first, so 0x3A gives "3a".
    for (std::uint8_t byte : Sha1Of(domain + "-" + relativePath)) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

} // namespace

MbdbBackup::MbdbBackup(std::filesystem::path dir) : dir_(std::move(dir))
{
    // Created up front because `AddFile` and `WriteManifest` open files directly in `dir_`.
    std::filesystem::create_directories(dir_);
}

std::filesystem::path MbdbBackup::StoredPath(const std::string& domain, const std::string& relativePath) const
{
    // Files sit directly in `dir_`, with no subfolder.
    return dir_ / FileIdOf(domain, relativePath);
}

void MbdbBackup::AddRecord(const std::string& domain, const std::string& relativePath)
{
    PutString(records_, domain);
    PutString(records_, relativePath);
    PutString(records_, "");          // link target
    PutString(records_, "");          // data hash
    PutString(records_, "");          // encryption key
    PutU16(records_, 0x81A4);         // a regular file
    // 4 * 7 + 8 = 36 zero bytes.
    records_.append(4 * 7 + 8, '\0');  // inode, owner, group, times, size
    records_ += '\x03';               // protection class
    records_ += '\x00';               // no properties
}

void MbdbBackup::AddFile(const std::string& domain, const std::string& relativePath, const std::string& content)
{
    AddRecord(domain, relativePath);
    // The record comes first and the content is then written over any earlier file with the same
    // domain and path. The record, however, is appended again.
    std::ofstream(StoredPath(domain, relativePath), std::ios::binary) << content;
}

void MbdbBackup::AddFileFrom(const std::string& domain, const std::string& relativePath, const std::filesystem::path& source)
{
    AddRecord(domain, relativePath);
    std::filesystem::copy_file(source, StoredPath(domain, relativePath), std::filesystem::copy_options::overwrite_existing);
}

void MbdbBackup::WriteManifest() const
{
    // The stream truncates, so each call rewrites the manifest with every record added so far.
    std::ofstream(dir_ / "Manifest.mbdb", std::ios::binary | std::ios::trunc) << std::string("mbdb\x05\x00", 6) << records_;
}

} // namespace Corvane::ScanTests
