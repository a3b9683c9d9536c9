#include "Corvane/Common/FileNames.h"

#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Common/TextConvert.h"

#include <string_view>

namespace Corvane {

namespace {

bool IsForbidden(char16_t c)
{
    return c < 0x20 || c == 0x7F || std::u16string_view(u"<>:\"|?*\\/").find(c) != std::u16string_view::npos;
}

} // namespace

std::u16string LastComponentWithSafeCharacters(const std::u16string& name)
{
    std::u16string safe = GetFileNameW(name);
    for (char16_t& c : safe) {
        if (IsForbidden(c)) {
            c = u'_';
        }
    }
    return safe;
}

std::u16string NumberedFileName(const std::u16string& name, unsigned number)
{
    const std::size_t dot = name.rfind(u'.');
    const std::size_t split = dot == std::u16string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, split) + u" (" + Utf8ToWide(std::to_string(number)) + u")" + name.substr(split);
}

} // namespace Corvane
