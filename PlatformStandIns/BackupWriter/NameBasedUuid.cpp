/*
 * Makes a UUID from the name by taking the first 16 of its 20 SHA-1 bytes, forcing the version
 * nibble to 5 and the variant bits to 10, and printing them as upper-case hex with dashes before
 * bytes 4, 6, 8 and 10.
 */
#include "PlatformStandIns/BackupWriter/NameBasedUuid.h"

#include "Corvane/Common/Sha1.h"

namespace StandIn {

std::string NameBasedUuid(std::string_view name)
{
    auto bytes = Corvane::Sha1Of(name);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);  // version 5
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace StandIn
