#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>

#include "Corvane/Common/PlistOwner.h"

namespace StandIn {

// A device's description file (device.plist, XML or binary), read again whenever it changed on
// disk, so that every call sees the folder as it is now. Not thread-safe; its device guards it.
class DevicePlistFile {
public:
    explicit DevicePlistFile(std::filesystem::path plistPath) : path(std::move(plistPath)) {}

    // The root dictionary, or null when the file is missing, unreadable or not a dictionary.
    // Valid until the next call.
    plist_t Root();
    // Replaces the file with the tree as XML; true when it was written. The new file is moved
    // into place whole, so a reader never sees half of it.
    bool Write(plist_t root);

private:
    struct Stamp {
        ino_t inode = 0;
        off_t size = -1;
        timespec modified{};
        bool operator==(const Stamp& other) const;
    };

    std::filesystem::path path;
    Stamp stamp;
    Corvane::PlistOwner root;
};

}  // namespace StandIn
