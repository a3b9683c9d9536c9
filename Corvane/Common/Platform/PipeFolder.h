#pragma once
// Where the named pipes of this platform live: a Unix-domain socket per pipe, in a folder only
// the user can enter, so no other account can reach a pipe (or put one in its place).
#include <filesystem>
#include <optional>
#include <string_view>

namespace Corvane {

// $XDG_RUNTIME_DIR when set, else "corvane-<uid>" in the system's temporary folder, made with
// mode 0700 when missing. Either is used only when it is a real folder (not a link), owned by
// the user, that no one else may enter or read; nothing otherwise.
std::optional<std::filesystem::path> PrivatePipeFolder();

// The socket of a pipe, named as on Windows ("\\.\pipe\MobileBackUp") or by its bare name
// ("MobileBackUp"). Nothing when the name is empty or holds anything but letters, digits, '.',
// '-' and '_', or when the private folder cannot be had or the path would be too long.
std::optional<std::filesystem::path> PipeSocketPath(std::string_view pipeName);

} // namespace Corvane
