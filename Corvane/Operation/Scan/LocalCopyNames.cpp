#include "Corvane/Operation/Scan/LocalCopyNames.h"

#include "Corvane/Common/FileNames.h"
#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"

namespace Corvane {

LocalCopyNames::LocalCopyNames(std::u16string folder) : folder_(std::move(folder)) {}

std::u16string LocalCopyNames::Claim(const std::string& deviceName)
{
    const std::u16string base = SafeFileName(Utf8ToWide(deviceName));
    std::u16string name = base;
    // Numbers go on from where the last claim of this name stopped, so the n-th copy of a name
    // does not try the n - 1 numbers before it again.
    unsigned& number = nextNumbers_.try_emplace(ToLowerW(base), 2).first->second;
    while (!IsFree(name)) {
        name = NumberedFileName(base, number++);
    }
    taken_.insert(ToLowerW(name));
    return folder_ + name;
}

bool LocalCopyNames::IsFree(const std::u16string& name) const
{
    return taken_.count(ToLowerW(name)) == 0 && !EntryExists(folder_ + name);
}

} // namespace Corvane
