/*
 * Reads every name of a local folder once, when it is opened, and then hands the names out one by
 * one.
 */
#include "PlatformStandIns/MobileDevice/AfcDirectory.h"

#include <dirent.h>

namespace StandIn {

namespace {

// Closes the listing on every return from Open.
struct DirClose {
    void operator()(DIR* listing) const { closedir(listing); }
};

}  // namespace

AfcDirectory::AfcDirectory(const AfcConnection& connection, std::vector<std::string> entryNames)
    : owner(connection), names(std::move(entryNames))
{
}

std::unique_ptr<AfcDirectory> AfcDirectory::Open(const AfcConnection& connection, const std::filesystem::path& folder)
{
    const std::unique_ptr<DIR, DirClose> listing(opendir(folder.c_str()));
    if (!listing)
        return nullptr;
    std::vector<std::string> names;
    // Names come in the order readdir gives them.
    while (const dirent* entry = readdir(listing.get()))
        names.emplace_back(entry->d_name);
    return std::unique_ptr<AfcDirectory>(new AfcDirectory(connection, std::move(names)));
}

char* AfcDirectory::Next()
{
    // Once the names run out, every further call answers null again, and next never passes the
    // end.
    return next < names.size() ? names[next++].data() : nullptr;
}

}  // namespace StandIn
