/*
 * Maps AFC's st_ifmt names to file types by scanning an eight-entry table in order, and decides
 * which types a folder-listing filter keeps.
 */
#include "Corvane/Device/Apple/DeviceFileInfo.h"

#include <array>
#include <string_view>
#include <utility>

namespace Corvane {

DEVICE_FILE_TYPE DeviceFileTypeFromIfmt(const std::string& ifmt)
{
    static constexpr std::array<std::pair<std::string_view, DEVICE_FILE_TYPE>, 8> kTypes{{
        {"S_IFREG", DFT_REGULAR},
        {"S_IFDIR", DFT_DIRECTORY},
        {"S_IFBLK", DFT_BLOCK_DEVICE},
        {"S_IFCHR", DFT_CHAR_DEVICE},
        {"S_IFIFO", DFT_FIFO},
        {"S_IFLNK", DFT_SYMLINK},
        {"S_IFMT", DFT_IFMT},
        {"S_IFSOCK", DFT_SOCKET},
    }};
    for (const auto& [text, type] : kTypes)
        if (ifmt == text)
            return type;
    // Empty or unlisted names, including the empty text given for a missing st_ifmt, become
    // DFT_UNKNOWN.
    return DFT_UNKNOWN;
}

bool FilterAdmits(DIR_LIST_FILTER filter, DEVICE_FILE_TYPE type)
{
    switch (filter) {
    case LIST_ALL:
        return true;
    case LIST_FILES_ONLY:
        return type == DFT_REGULAR;
    case LIST_DIRS_ONLY:
        return type == DFT_DIRECTORY;
    }
    // Reached only for a filter value outside the three named ones, and such a filter admits
    // nothing.
    return false;
}

} // namespace Corvane
