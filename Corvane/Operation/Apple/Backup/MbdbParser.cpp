#include "Corvane/Operation/Apple/Backup/MbdbParser.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "Corvane/Common/Sha1.h"
#include "Corvane/Common/TextHelpers.h"

namespace Corvane {

namespace {

constexpr std::string_view kMbdbHeader{"mbdb\x05\x00", 6};
constexpr std::uint16_t kEmptyStringLength = 0xFFFF;

std::string_view ReadMbdbBytes(MbdbStream& stream)
{
    std::uint16_t length = 0;
    std::string_view bytes;
    if (!stream.ReadBigEndian(length) || length == 0 || length == kEmptyStringLength)
        return bytes;
    stream.ReadBytes(length, bytes);
    return bytes;
}

bool IsPrintableAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        const auto value = static_cast<std::uint8_t>(byte);
        return value >= 0x20 && value <= 0x7F;
    });
}

} // namespace

std::string ReadMbdbString(MbdbStream& stream) { return std::string(ReadMbdbBytes(stream)); }

void ReadMbdbBlob(MbdbStream& stream, ManifestBlob& blob)
{
    const std::string_view bytes = ReadMbdbBytes(stream);
    if (bytes.empty()) {
        blob.value.clear();
    } else if (IsPrintableAscii(bytes)) {
        blob.isHex = 0;
        blob.value.assign(bytes);
    } else {
        blob.isHex = 1;
        // At most 0xFFFE bytes, so the count always fits.
        blob.value = BytesToHex(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
}

namespace {

// Everything of a record after its Domain. Fields the file ends before keep their start values.
void ReadMbdbRecordBody(MbdbStream& stream, ManifestEntry& entry)
{
    entry.relativePath = ReadMbdbString(stream);
    entry.linkTarget = ReadMbdbString(stream);
    ReadMbdbBlob(stream, entry.dataHash);
    ReadMbdbBlob(stream, entry.encryptionKey);
    stream.ReadBigEndian(entry.mode);
    stream.ReadBigEndian(entry.inodeHigh);
    stream.ReadBigEndian(entry.inodeNumber);
    stream.ReadBigEndian(entry.userId);
    stream.ReadBigEndian(entry.groupId);
    stream.ReadBigEndian(entry.lastModified);
    stream.ReadBigEndian(entry.lastStatusChange);
    stream.ReadBigEndian(entry.birth);
    stream.ReadBigEndian(entry.size);
    stream.ReadBigEndian(entry.protectionClass);
    stream.ReadBigEndian(entry.propertyCount);
    // A property takes at least its two length fields, so a file that has ended holds no more.
    for (unsigned index = 0; index < entry.propertyCount && !stream.AtEnd(); ++index) {
        ManifestProperty& property = entry.properties.emplace_back();
        property.name = ReadMbdbString(stream);
        ReadMbdbBlob(stream, property.value);
    }
}

} // namespace

bool ParseMbdb(std::string_view bytes, std::vector<ManifestEntry>& entries)
{
    if (!bytes.starts_with(kMbdbHeader))
        return false;
    MbdbStream stream(bytes.substr(kMbdbHeader.size()));
    while (!stream.AtEnd()) {
        ManifestEntry entry;
        entry.domain = ReadMbdbString(stream);
        if (stream.AtEnd())
            break;
        ReadMbdbRecordBody(stream, entry);
        // A record with neither domain nor path names no file; a zero-filled file is nothing
        // but such records, and keeping them would cost many times the file's size.
        if (entry.domain.empty() && entry.relativePath.empty())
            continue;
        entry.fileId = ComputeFileId(entry.domain, entry.relativePath);
        entries.push_back(std::move(entry));
    }
    return true;
}

std::u16string ComputeFileId(const std::string& domain, const std::string& relativePath)
{
    Sha1 sha1;
    sha1.Update(domain.data(), domain.size());
    sha1.Update("-", 1);
    sha1.Update(relativePath.data(), relativePath.size());
    return DigestToHexW(sha1.Finish().data());
}

} // namespace Corvane
