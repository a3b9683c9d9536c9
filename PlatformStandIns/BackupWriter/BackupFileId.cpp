/*
 * Hashes the domain, "-" and the relative path with SHA-1 and spells the digest in lower-case hex.
 */
#include "PlatformStandIns/BackupWriter/BackupFileId.h"

#include "Corvane/Common/Sha1.h"

namespace StandIn {

std::string BackupFileId(std::string_view domain, std::string_view relativePath)
{
    std::string hashed;
    hashed.reserve(domain.size() + 1 + relativePath.size());
    hashed.append(domain).append("-").append(relativePath);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (auto byte : Corvane::Sha1Of(hashed)) {
        // The high nibble comes first, so byte 0xA7 gives "a7" and 20 bytes make 40 digits.
        id += kDigits[byte >> 4];
        id += kDigits[byte & 0x0F];
    }
    return id;
}

} // namespace StandIn
