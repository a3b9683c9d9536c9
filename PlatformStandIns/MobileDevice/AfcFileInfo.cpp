/*
 * Collects the statx data of one local path into six fixed text pairs and hands them out through
 * Next, whose cursor only moves forward. Open builds every text at once, so Next does no file work
 * and cannot fail except at the end.
 */
#include "PlatformStandIns/MobileDevice/AfcFileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace StandIn {

namespace {

const char* FileTypeText(uint16_t mode)
{
    // Only the type bits are compared; a type none of the cases lists is reported as "S_IFMT".
    switch (mode & S_IFMT) {
    case S_IFREG:
        return "S_IFREG";
    case S_IFDIR:
        return "S_IFDIR";
    case S_IFLNK:
        return "S_IFLNK";
    case S_IFBLK:
        return "S_IFBLK";
    case S_IFCHR:
        return "S_IFCHR";
    case S_IFIFO:
        return "S_IFIFO";
    case S_IFSOCK:
        return "S_IFSOCK";
    default:
        return "S_IFMT";
    }
}

}  // namespace

AfcFileInfo::AfcFileInfo(const AfcConnection& connection, std::vector<Pair> infoPairs)
    : owner(connection), pairs(std::move(infoPairs))
{
}

std::unique_ptr<AfcFileInfo> AfcFileInfo::Open(const AfcConnection& connection, const std::filesystem::path& local)
{
    struct statx info {};
    // AT_SYMLINK_NOFOLLOW makes a link report itself, not its target.
    if (statx(AT_FDCWD, local.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return nullptr;
    // Not every file system records a birth time, so the mask is checked and the modification
    // seconds are used in its place.
    const bool hasBirthTime = (info.stx_mask & STATX_BTIME) != 0;
    const auto birthTime = hasBirthTime ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    std::vector<Pair> pairs{
        {"st_size", std::to_string(info.stx_size)},
        {"st_blocks", std::to_string(info.stx_blocks)},
        {"st_nlink", std::to_string(info.stx_nlink)},
        {"st_ifmt", FileTypeText(info.stx_mode)},
        {"st_mtime", std::to_string(info.stx_mtime.tv_sec)},
        {"st_birthtime", std::to_string(birthTime)},
    };
    return std::unique_ptr<AfcFileInfo>(new AfcFileInfo(connection, std::move(pairs)));
}

bool AfcFileInfo::Next(char** key, char** value)
{
    if (next >= pairs.size())
        return false;
    // The index moves past the pair before it is returned, so with six pairs the seventh call
    // finds next == 6 and answers false; the pointers lead into strings that pairs owns.
    Pair& pair = pairs[next++];
    *key = pair.first.data();
    *value = pair.second.data();
    return true;
}

}  // namespace StandIn
