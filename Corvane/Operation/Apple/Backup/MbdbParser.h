#pragma once
// Manifest.mbdb, the manifest of older backups: a 6-byte header, then records of big-endian
// fields up to the end of the file.
#include <string>
#include <string_view>
#include <vector>

#include "Corvane/Operation/Apple/Backup/ManifestEntry.h"
#include "Corvane/Operation/Apple/Backup/MbdbStream.h"

namespace Corvane {

// A 16-bit length, then that many bytes. The lengths 0 and 0xFFFF both mean an empty string with
// no bytes following. A length beyond the end of the file gives an empty string.
std::string ReadMbdbString(MbdbStream& stream);

// A string that is kept as it is when every byte is printable ASCII (0x20 to 0x7F), else as
// upper-case hexadecimal digits of all its bytes. An empty string empties the value and leaves
// the flag as it is.
void ReadMbdbBlob(MbdbStream& stream, ManifestBlob& blob);

// Appends one entry per record of the file's bytes, each with its identifier computed. False
// (nothing appended) when the header is not "mbdb" 5 0. A record cut after its Domain is kept with
// what was read; one cut before is dropped, and so is one with neither domain nor path.
bool ParseMbdb(std::string_view bytes, std::vector<ManifestEntry>& entries);

// The identifier a backup stores a file under: SHA-1 of domain, "-", relative path, as 40
// upper-case hexadecimal digits.
std::u16string ComputeFileId(const std::string& domain, const std::string& relativePath);

} // namespace Corvane
