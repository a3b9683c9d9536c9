#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace StandIn {

class AfcConnection;

// An open folder listing: the names the folder held when it was opened, "." and ".." included.
class AfcDirectory {
public:
    // The listing of a local folder (links followed), or null when it cannot be read.
    static std::unique_ptr<AfcDirectory> Open(const AfcConnection& connection, const std::filesystem::path& folder);

    const AfcConnection& Owner() const { return owner; }
    // The next name, or null after the last; valid until the next call or the close.
    char* Next();

private:
    AfcDirectory(const AfcConnection& connection, std::vector<std::string> entryNames);

    const AfcConnection& owner;
    std::vector<std::string> names;
    size_t next = 0;
};

}  // namespace StandIn
