#pragma once
// A dotted version such as a device's iOS version "11.2.6".
#include <cstdint>
#include <string>

namespace Corvane {

class CVersion {
public:
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;
    std::int32_t build = 0;

    // Reads "a.b[.c[.d]]" into version. Every part before the last '.' must be decimal digits;
    // the last part counts for its leading digits ("10.3b" is 10.3). At least two parts must count,
    // otherwise false is returned and version is left unchanged. Parts beyond the fourth are
    // ignored, and a part too large for 32 bits reads as 2147483647.
    static bool Parse(CVersion& version, const std::u16string& text);

    bool operator==(const CVersion&) const = default;
};

} // namespace Corvane
