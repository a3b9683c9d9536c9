/*
 * Maps device paths onto a local root folder and checks that local paths stay inside it. Resolve
 * works on text alone, folding "." and "..", so its result may still lead out through links; Holds
 * and HoldsEntry check that on disk with canonical paths.
 */
#include "PlatformStandIns/MobileDevice/MediaFolder.h"

#include <string>
#include <vector>

namespace StandIn {

std::optional<std::filesystem::path> MediaFolder::Resolve(std::string_view devicePath) const
{
    std::vector<std::string_view> segments;
    while (!devicePath.empty()) {
        const size_t slash = devicePath.find('/');
        const std::string_view segment = devicePath.substr(0, slash);
        devicePath = slash == std::string_view::npos ? std::string_view() : devicePath.substr(slash + 1);
        // Leading, doubled and trailing slashes give empty segments, so "/a//b/" and "a/b" resolve
        // alike.
        if (segment.empty() || segment == ".")
            continue;
        // For example "a/../.." removes "a", then finds nothing left to remove and returns
        // nothing.
        if (segment == "..") {
            if (segments.empty())
                return std::nullopt;
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::filesystem::path local = root;
    for (const std::string_view segment : segments)
        local /= std::string(segment);
    return local;
}

bool MediaFolder::Holds(const std::filesystem::path& local) const
{
    std::error_code error;
    const auto canonicalRoot = std::filesystem::canonical(root, error);
    if (error)
        return false;
    const auto canonicalPath = std::filesystem::canonical(local, error);
    if (error)
        return false;
    const auto relative = canonicalPath.lexically_relative(canonicalRoot);
    // For a root of /m, /m/x gives "x" and is held, /m itself gives "." and is held, and /n gives
    // "../n" and is not.
    return !relative.empty() && *relative.begin() != "..";
}


bool MediaFolder::HoldsEntry(const std::filesystem::path& local) const
{
    // Only the parent is followed, so a link is described whatever its target; the root is matched
    // directly because its own parent lies outside.
    return local == root || Holds(local.parent_path());
}

}  // namespace StandIn
