#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace StandIn {

// The local folder that a device's AFC service shows as its root. Device paths are UTF-8 with
// '/' separators, absolute or relative to the root; none may lead out of the folder.
class MediaFolder {
public:
    explicit MediaFolder(std::filesystem::path rootFolder) : root(std::move(rootFolder)) {}

    // The local path a device path names, or nothing when its ".." segments climb above the root.
    std::optional<std::filesystem::path> Resolve(std::string_view devicePath) const;
    // True when the path, with every link on it followed, exists and lies inside the root, so
    // that a link cannot lead a caller out of the media folder.
    bool Holds(const std::filesystem::path& local) const;
    // True when the entry itself may be a link that leads anywhere but the folder it lies in is
    // inside the root (the root itself counts as inside): what describing a link as a link needs.
    bool HoldsEntry(const std::filesystem::path& local) const;

private:
    std::filesystem::path root;
};

}  // namespace StandIn
