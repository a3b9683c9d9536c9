#include "Corvane/Common/LocalFolders.h"

#include "Corvane/Common/BackslashToSlash.h"
#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"
#include "Corvane/Common/UniqueFd.h"

#include <cerrno>
#include <climits>
#include <memory>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// An entry of a listing: its name and its kind as the listing tells it (DT_UNKNOWN when the
// file system does not say).
struct ListedEntry {
    std::string name;
    unsigned char kind = DT_UNKNOWN;
};

// The entries of a folder, in listing order, read whole before anything is changed so that
// deleting entries never disturbs the listing. False when the listing fails part way.
bool ListEntries(int folderFd, std::vector<ListedEntry>& entries)
{
    UniqueFd listingFd(dup(folderFd));
    std::unique_ptr<DIR, DirCloser> dir(listingFd.IsValid() ? fdopendir(listingFd.Get()) : nullptr);
    if (!dir) {
        return false;
    }
    listingFd.Release(); // the listing owns the descriptor now
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            return errno == 0;
        }
        entries.push_back({entry->d_name, entry->d_type});
    }
}

bool IsFolderAt(int folderFd, const char* name, int flags)
{
    struct stat info {};
    return fstatat(folderFd, name, &info, flags) == 0 && S_ISDIR(info.st_mode);
}

// A normalised absolute folder path other than the root, without "." or ".." segments.
bool IsDeletableFolderPath(const std::string& path)
{
    if (path.size() < 2 || path.front() != '/') {
        return false;
    }
    std::istringstream segments(path);
    for (std::string segment; std::getline(segments, segment, '/');) {
        if (segment == "." || segment == "..") {
            return false;
        }
    }
    return true;
}

// Whether a listed entry is a folder, by the listing's word where it gives one: asking the file
// system again for every file would cost a call each.
bool IsListedFolder(int folderFd, const ListedEntry& entry)
{
    return entry.kind == DT_UNKNOWN ? IsFolderAt(folderFd, entry.name.c_str(), AT_SYMLINK_NOFOLLOW) : entry.kind == DT_DIR;
}

// Deletes the folder `name` inside `parentFd`; see DeleteDirTree for the results.
bool DeleteFolderAt(int parentFd, const char* name, bool recursive, const std::atomic<bool>* stop)
{
    struct stat info {};
    if (fstatat(parentFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode)) {
        return true;
    }
    // Listing a folder needs read access and deleting its entries write access, whatever its
    // mode says; the owner gets both first, as read-only attributes are cleared elsewhere.
    if ((info.st_mode & S_IRWXU) != S_IRWXU) {
        // Never through a link: the entry may have been swapped for one since it was looked at.
        fchmodat(parentFd, name, (info.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
    }
    const UniqueFd folder(openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.IsValid()) {
        return true;
    }
    std::vector<ListedEntry> entries;
    if (!ListEntries(folder.Get(), entries)) {
        return false;
    }
    bool subfolderLeft = false;
    for (const auto& entry : entries) {
        if (entry.name.front() == '.') {
            continue;
        }
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            return false;
        }
        if (!IsListedFolder(folder.Get(), entry)) {
            // A file's own mode does not guard it against deletion here, and a symbolic link
            // goes as an entry of its own. An entry swapped for a folder since the listing is
            // not deleted (unlinkat refuses folders).
            if (unlinkat(folder.Get(), entry.name.c_str(), 0) != 0) {
                return false;
            }
        } else if (!recursive) {
            subfolderLeft = true;
        } else if (!DeleteFolderAt(folder.Get(), entry.name.c_str(), true, stop)) {
            return false;
        }
    }
    return !subfolderLeft && unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

} // namespace

std::string ToSystemPath(const std::u16string& path)
{
    return WideToUtf8(BackslashToSlash(path));
}

bool EntryExists(const std::u16string& path)
{
    struct stat info {};
    return lstat(ToSystemPath(path).c_str(), &info) == 0;
}

std::u16string GetExeDir()
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return std::u16string();
    }
    target.resize(static_cast<std::size_t>(length));
    std::u16string path = NormalizePathW(TrimW(Utf8ToWide(target)));
    if (!path.empty() && path.back() == u'/') {
        path.pop_back();
    }
    return GetDirPartW(path);
}

bool CreateDirs(const std::u16string& path)
{
    std::string text = ToSystemPath(path);
    const auto lastSeparator = text.rfind('/');
    if (lastSeparator == std::string::npos) {
        return true;
    }
    text.resize(lastSeparator);
    for (std::size_t end = 0; end <= text.size(); ++end) {
        if (end < text.size() && text[end] != '/') {
            continue;
        }
        const std::string folder = text.substr(0, end);
        struct stat info {};
        if (folder.empty() || lstat(folder.c_str(), &info) == 0) {
            continue; // the root of an absolute path, or an entry that exists
        }
        // Another thread making the same folder at the same time is no failure.
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

bool DeleteDirTree(const std::u16string& folder, bool recursive, const std::atomic<bool>* stop)
{
    if (TrimW(folder).empty()) {
        return false;
    }
    std::string path = ToSystemPath(MakeAFCDirPathW(folder));
    if (!IsDeletableFolderPath(path)) {
        return false;
    }
    path.pop_back(); // without the trailing '/', a symbolic link is seen as itself
    return DeleteFolderAt(AT_FDCWD, path.c_str(), recursive, stop);
}

void ListFiles(const std::u16string& folder, std::vector<std::u16string>& files)
{
    const UniqueFd dir(open(ToSystemPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<ListedEntry> entries;
    if (!dir.IsValid() || !ListEntries(dir.Get(), entries)) {
        return;
    }
    for (const auto& entry : entries) {
        if (!IsFolderAt(dir.Get(), entry.name.c_str(), 0)) {
            files.push_back(folder + Utf8ToWide(entry.name));
        }
    }
}

} // namespace Corvane
