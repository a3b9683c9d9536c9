/*
 * Parses a dotted version text into up to four 32-bit fields. Parse splits the text on '.',
 * requires every part but the last to be digits and keeps only the last part's leading digits.
 * Each kept part is then converted with saturation, so a huge number cannot overflow.
 */
#include "Corvane/Device/Apple/CVersion.h"

#include <limits>
#include <vector>

namespace Corvane {

namespace {

bool IsDigits(std::u16string_view part)
{
    if (part.empty())
        return false;
    for (char16_t c : part)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::int32_t SaturatedDecimal(std::u16string_view digits)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (char16_t c : digits) {
        // value is at most kMax before this step, so value * 10 + 9 still fits in 64 bits.
        value = value * 10 + (c - u'0');
        if (value > kMax)
            return static_cast<std::int32_t>(kMax);
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

bool CVersion::Parse(CVersion& version, const std::u16string& text)
{
    std::vector<std::u16string_view> parts;
    const std::u16string_view whole(text);
    std::size_t start = 0;
    // Each dot found closes one part; an empty part, as in "1..2", fails IsDigits and rejects the
    // whole text.
    for (std::size_t dot = whole.find(u'.'); dot != std::u16string_view::npos;
         dot = whole.find(u'.', start)) {
        const std::u16string_view part = whole.substr(start, dot - start);
        if (!IsDigits(part))
            return false;
        parts.push_back(part);
        start = dot + 1;
    }
    // The last part counts for its leading digits, so "10.3b" reads as 10.3.
    const std::u16string_view last = whole.substr(start);
    const std::u16string_view leadingDigits = last.substr(0, last.find_first_not_of(u"0123456789"));
    if (!leadingDigits.empty())
        parts.push_back(leadingDigits);
    // Too few parts fail before any field is written; "11" and "11.b" each leave a single part.
    if (parts.size() < 2)
        return false;

    std::int32_t* const fields[] = {&version.major, &version.minor, &version.patch, &version.build};
    // Fields without a part keep their earlier values: "11.2" writes only major and minor.
    for (std::size_t i = 0; i < parts.size() && i < std::size(fields); ++i)
        *fields[i] = SaturatedDecimal(parts[i]);
    return true;
}

} // namespace Corvane
