#include "Corvane/Operation/Apple/Backup/StoredFileIndex.h"

#include <filesystem>
#include <system_error>

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/TextConvert.h"

namespace Corvane {

namespace {

constexpr std::size_t kSubFolderNameLength = 2;

std::u16string FoldAsciiCase(std::u16string text)
{
    for (char16_t& unit : text) {
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    return text;
}

// A link is never taken, whatever it points at: a backup holds plain files in plain folders, and
// a link would lead the scan out of the backup.
bool IsFile(const std::filesystem::directory_entry& item)
{
    std::error_code error;
    return std::filesystem::is_regular_file(item.symlink_status(error));
}

bool IsFolder(const std::filesystem::directory_entry& item)
{
    std::error_code error;
    return std::filesystem::is_directory(item.symlink_status(error));
}

// Calls `visit` for each entry of the folder; a folder that cannot be read has none.
template <typename Visit>
void ForEachItem(const std::filesystem::path& folder, Visit visit)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        visit(*it);
}

} // namespace

void StoredFileIndex::Build(const std::u16string& backupDir)
{
    pathsByFoldedName_.clear();
    ForEachItem(ToSystemPath(backupDir), [&](const std::filesystem::directory_entry& item) {
        const std::u16string name = Utf8ToWide(item.path().filename().string());
        if (IsFile(item)) {
            Add(name, backupDir + name);
        } else if (name.size() == kSubFolderNameLength && IsFolder(item)) {
            const std::u16string subFolder = backupDir + name + u'/';
            ForEachItem(item.path(), [&](const std::filesystem::directory_entry& stored) {
                if (IsFile(stored)) {
                    const std::u16string storedName = Utf8ToWide(stored.path().filename().string());
                    Add(name + u'/' + storedName, subFolder + storedName);
                }
            });
        }
    });
}

const std::u16string* StoredFileIndex::Find(const std::u16string& relativeName) const
{
    const auto found = pathsByFoldedName_.find(FoldAsciiCase(relativeName));
    return found == pathsByFoldedName_.end() ? nullptr : &found->second;
}

void StoredFileIndex::Add(const std::u16string& relativeName, const std::u16string& path)
{
    // Of two names that differ only in letter case, the first one listed is kept.
    pathsByFoldedName_.emplace(FoldAsciiCase(relativeName), path);
}

} // namespace Corvane
