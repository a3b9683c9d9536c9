#include "Corvane/Operation/Scan/LocalCopyNames.h"

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"

namespace Corvane {

namespace {

bool IsForbidden(char16_t c)
{
    return c < 0x20 || c == 0x7F || std::u16string_view(u"<>:\"|?*\\/").find(c) != std::u16string_view::npos;
}

// "IMG_0001.JPG" and 2 give "IMG_0001 (2).JPG"; a name without extension gets the number at
// its end.
std::u16string NumberedName(const std::u16string& name, unsigned number)
{
    const std::size_t dot = name.rfind(u'.');
    const std::size_t split = dot == std::u16string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, split) + u" (" + Utf8ToWide(std::to_string(number)) + u")" + name.substr(split);
}

} // namespace

std::u16string SafeFileName(const std::u16string& name)
{
    std::u16string safe = GetFileNameW(name);
    for (char16_t& c : safe) {
        if (IsForbidden(c)) {
            c = u'_';
        }
    }
    while (!safe.empty() && (safe.back() == u'.' || safe.back() == u' ')) {
        safe.pop_back();
    }
    return safe.empty() ? u"_" : safe;
}

LocalCopyNames::LocalCopyNames(std::u16string folder) : folder_(std::move(folder)) {}

std::u16string LocalCopyNames::Claim(const std::string& deviceName)
{
    const std::u16string base = SafeFileName(Utf8ToWide(deviceName));
    std::u16string name = base;
    // Numbers go on from where the last claim of this name stopped, so the n-th copy of a name
    // does not try the n - 1 numbers before it again.
    unsigned& number = nextNumbers_.try_emplace(ToLowerW(base), 2).first->second;
    while (!IsFree(name)) {
        name = NumberedName(base, number++);
    }
    taken_.insert(ToLowerW(name));
    return folder_ + name;
}

bool LocalCopyNames::IsFree(const std::u16string& name) const
{
    return taken_.count(ToLowerW(name)) == 0 && !EntryExists(folder_ + name);
}

} // namespace Corvane
