/*
 * Caches the parsed root dictionary of a plist file and parses it again only when stat shows
 * another inode, size or modification time. Write replaces the file through a temporary sibling
 * and a rename, and the next Root sees that change through the new stamp.
 */
#include "PlatformStandIns/MobileDevice/DevicePlistFile.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "PlatformStandIns/PlistBytes.h"

namespace StandIn {

bool DevicePlistFile::Stamp::operator==(const Stamp& other) const
{
    // The inode is compared too, so a file renamed into place with the same size and time still
    // counts as new.
    return inode == other.inode && size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

plist_t DevicePlistFile::Root()
{
    struct stat info {};
    // A missing file clears the cache and the stamp, so it is parsed fresh when it appears again.
    if (::stat(path.c_str(), &info) != 0) {
        root.reset();
        stamp = Stamp();
        return nullptr;
    }
    const Stamp current{info.st_ino, info.st_size, info.st_mtim};
    // A null root never matches, so a file that failed to parse is tried again on every call.
    if (root && current == stamp)
        return root.get();
    root.reset();
    stamp = current;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // plist_from_memory takes a 32-bit length, so a larger file is refused.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        return nullptr;
    plist_t parsed = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    root.reset(parsed);
    if (root && plist_get_node_type(root.get()) != PLIST_DICT)
        root.reset();
    return root.get();
}

bool DevicePlistFile::Write(plist_t tree)
{
    const std::string xml = PlistToXml(tree);
    if (xml.empty())
        return false;
    std::filesystem::path temporary = path;
    // For example "device.plist" is written as "device.plist.new".
    temporary += ".new";
    {
        // The stream lives in its own scope, so it is closed before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(xml.data(), static_cast<std::streamsize>(xml.size()));
        if (!file.good())
            return false;
    }
    std::error_code error;
    // On POSIX a rename over an existing file replaces it in one step.
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace StandIn
