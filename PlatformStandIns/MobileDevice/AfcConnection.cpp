#include "PlatformStandIns/MobileDevice/AfcConnection.h"

#include <sys/stat.h>

#include "PlatformStandIns/MobileDevice/MobileDeviceCodes.h"

namespace StandIn {

namespace Codes = MobileDeviceCodes;

namespace {

// The code for a local path that exists and stays in the media folder but did not open as wanted.
uint32_t OpenFailure(const std::filesystem::path& local)
{
    struct stat info {};
    return ::stat(local.c_str(), &info) == 0 ? Codes::kAfcWrongType : Codes::kAfcNotFound;
}

}  // namespace

// The local path of a device path that, links followed, leads to a place inside the media
// folder; else the AFC code that says why not.
uint32_t AfcConnection::Locate(std::string_view path, std::filesystem::path& local) const
{
    const auto resolved = media.Resolve(path);
    if (!resolved)
        return Codes::kAfcOutsideMedia;
    if (!media.Holds(*resolved)) {
        std::error_code error;
        return std::filesystem::exists(*resolved, error) ? Codes::kAfcOutsideMedia : Codes::kAfcNotFound;
    }
    local = *resolved;
    return Codes::kSuccess;
}

// Opens a folder or a file (T::Open) at a device path that stays inside the media folder.
template <class T>
uint32_t AfcConnection::OpenInside(std::string_view path, std::unique_ptr<T>& opened) const
{
    std::filesystem::path local;
    if (const uint32_t code = Locate(path, local); code != Codes::kSuccess)
        return code;
    opened = T::Open(*this, local);
    return opened ? Codes::kSuccess : OpenFailure(local);
}

uint32_t AfcConnection::OpenDirectory(std::string_view path, std::unique_ptr<AfcDirectory>& directory) const
{
    return OpenInside(path, directory);
}

uint32_t AfcConnection::OpenFileInfo(std::string_view path, std::unique_ptr<AfcFileInfo>& info) const
{
    const auto local = media.Resolve(path);
    if (!local)
        return Codes::kAfcOutsideMedia;
    if (!media.HoldsEntry(*local)) {
        std::error_code error;
        return std::filesystem::exists(local->parent_path(), error) ? Codes::kAfcOutsideMedia : Codes::kAfcNotFound;
    }
    info = AfcFileInfo::Open(*this, *local);
    return info ? Codes::kSuccess : Codes::kAfcNotFound;
}

uint32_t AfcConnection::OpenFile(std::string_view path, std::unique_ptr<AfcFile>& file) const
{
    return OpenInside(path, file);
}

}  // namespace StandIn
