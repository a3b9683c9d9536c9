#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace StandIn {

class AfcConnection;

// The information of one file as AFC reports it, read as key-value pairs: "st_size",
// "st_blocks", "st_nlink", "st_ifmt" ("S_IFREG", "S_IFDIR", "S_IFLNK" ...), "st_mtime" and
// "st_birthtime" (seconds since 1970 as decimal texts; the birth time where the file system
// records it, else the modification time). A link is described as the link, not its target.
class AfcFileInfo {
public:
    // The information of a local path, or null when it cannot be read.
    static std::unique_ptr<AfcFileInfo> Open(const AfcConnection& connection, const std::filesystem::path& local);

    const AfcConnection& Owner() const { return owner; }
    // The next pair; false after the last. The texts stay valid until the next call or the close.
    bool Next(char** key, char** value);

private:
    using Pair = std::pair<std::string, std::string>;
    AfcFileInfo(const AfcConnection& connection, std::vector<Pair> infoPairs);

    const AfcConnection& owner;
    std::vector<Pair> pairs;
    size_t next = 0;
};

}  // namespace StandIn
