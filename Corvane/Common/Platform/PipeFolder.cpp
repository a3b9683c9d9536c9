/*
 * Finds where a pipe's socket lives. PrivatePipeFolder takes $XDG_RUNTIME_DIR or else makes a
 * per-user folder under the temporary folder, and either must pass IsPrivateFolder. PipeSocketPath
 * strips the Windows-style prefix, checks the bare name, and joins it to that folder. It then
 * checks that the result fits a socket address.
 */
#include "Corvane/Common/Platform/PipeFolder.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace Corvane {

namespace {

constexpr std::string_view kPipePrefix = "\\\\.\\pipe\\";

bool IsPrivateFolder(const std::filesystem::path& folder)
{
    struct stat info {};
    // lstat makes a symbolic link fail S_ISDIR. The folder must also be owned by the effective
    // user and carry no group or other permission bits.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::optional<std::filesystem::path> TemporaryPipeFolder()
{
    std::error_code error;
    const auto temp = std::filesystem::temp_directory_path(error);
    if (error) {
        return std::nullopt;
    }
    const auto folder = temp / ("corvane-" + std::to_string(::geteuid()));
    // An existing folder is accepted here and left to the check below.
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    // Made by someone else, or with a wider mode than asked for: it is not ours to trust.
    if (!IsPrivateFolder(folder)) {
        return std::nullopt;
    }
    return folder;
}

bool IsPipeNameChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == '_';
}

} // namespace

std::optional<std::filesystem::path> PrivatePipeFolder()
{
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir != nullptr && *runtimeDir != '\0') {
        const std::filesystem::path folder(runtimeDir);
        // A runtime folder that is set but unsuitable gives nothing; the temporary folder is tried
        // only when the variable is unset or empty.
        return IsPrivateFolder(folder) ? std::optional(folder) : std::nullopt;
    }
    return TemporaryPipeFolder();
}

std::optional<std::filesystem::path> PipeSocketPath(std::string_view pipeName)
{
    if (pipeName.starts_with(kPipePrefix)) {
        pipeName.remove_prefix(kPipePrefix.size());
    }
    // "." and ".." pass the character check but would name the folder itself or its parent.
    if (pipeName.empty() || pipeName == "." || pipeName == ".." ||
        !std::all_of(pipeName.begin(), pipeName.end(), IsPipeNameChar)) {
        return std::nullopt;
    }
    const auto folder = PrivatePipeFolder();
    if (!folder) {
        return std::nullopt;
    }
    auto path = *folder / pipeName;
    // The comparison uses >= because the path's NUL must fit in sun_path too.
    if (path.native().size() >= sizeof(sockaddr_un::sun_path)) {
        return std::nullopt;
    }
    return path;
}

} // namespace Corvane
