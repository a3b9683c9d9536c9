#include "Corvane/Operation/Apple/Backup/StoredFileIndex.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/ParallelWork.h"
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
    // The folder is listed first; its sub-folders are then listed side by side, and their files
    // added in listing order, so that the first of two names that differ in letter case wins.
    struct Listed {
        std::u16string name;
        bool subFolder = false;
        std::vector<std::pair<std::u16string, std::u16string>> files;  // folded name, path
    };
    std::vector<Listed> listed;
    ForEachItem(ToSystemPath(backupDir), [&](const std::filesystem::directory_entry& item) {
        std::u16string name = Utf8ToWide(item.path().filename().string());
        if (IsFile(item)) {
            listed.push_back({std::move(name), false, {}});
        } else if (name.size() == kSubFolderNameLength && IsFolder(item)) {
            listed.push_back({std::move(name), true, {}});
        }
    });
    ForEachSlice(listed.size(), 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            Listed& folder = listed[i];
            if (!folder.subFolder)
                continue;
            const std::u16string prefix = folder.name + u'/';
            ForEachItem(ToSystemPath(backupDir + prefix), [&](const std::filesystem::directory_entry& stored) {
                if (IsFile(stored)) {
                    const std::u16string relativeName = prefix + Utf8ToWide(stored.path().filename().string());
                    folder.files.emplace_back(FoldAsciiCase(relativeName), backupDir + relativeName);
                }
            });
        }
    });

    pathsByFoldedName_.clear();
    for (Listed& item : listed) {
        if (!item.subFolder)
            pathsByFoldedName_.emplace(FoldAsciiCase(item.name), backupDir + item.name);
        for (auto& [folded, path] : item.files)
            pathsByFoldedName_.emplace(std::move(folded), std::move(path));
    }
}

const std::u16string* StoredFileIndex::Find(const std::u16string& relativeName) const
{
    const auto found = pathsByFoldedName_.find(FoldAsciiCase(relativeName));
    return found == pathsByFoldedName_.end() ? nullptr : &found->second;
}

} // namespace Corvane
