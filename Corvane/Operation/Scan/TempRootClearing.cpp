#include "Corvane/Operation/Scan/TempRootClearing.h"

#include "Corvane/Common/LocalFolders.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane {

namespace {

// How many names of this process's own are tried in the folder of cleared roots.
constexpr int kMostMoveNames = 100;

// The folder's path as the system takes it, without a trailing '/', so that a symbolic link is
// seen as itself.
std::string FolderPath(const std::u16string& folder)
{
    std::string path = ToSystemPath(folder);
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool IsOwnFolder(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Moves the folder `root` under a name not taken yet into `cleared`, which is made when missing
// and must be a folder of its own; never onto an entry that exists.
bool MoveAside(const std::string& root, const std::string& cleared)
{
    if (mkdir(cleared.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
    }
    if (!IsOwnFolder(cleared)) {
        return false;
    }
    const std::string prefix = cleared + "/" + std::to_string(getpid()) + "-";
    for (int n = 0; n < kMostMoveNames; ++n) {
        const std::string target = prefix + std::to_string(n);
        if (renameat2(AT_FDCWD, root.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

} // namespace

TempRootClearing::TempRootClearing(const std::u16string& root, const std::u16string& clearedRoot)
{
    const std::string rootPath = FolderPath(root);
    if (IsOwnFolder(rootPath) && !MoveAside(rootPath, FolderPath(clearedRoot))) {
        DeleteDirTree(root, true);
    }
    if (!IsOwnFolder(FolderPath(clearedRoot))) {
        return;
    }
    try {
        deleter_ = std::thread([this, clearedRoot] { DeleteDirTree(clearedRoot, true, &stop_); });
    } catch (const std::system_error&) {
        DeleteDirTree(clearedRoot, true);  // no thread to spare: the start waits after all
    }
}

TempRootClearing::~TempRootClearing()
{
    stop_ = true;
    Wait();
}

void TempRootClearing::Wait()
{
    if (deleter_.joinable()) {
        deleter_.join();
    }
}

} // namespace Corvane
