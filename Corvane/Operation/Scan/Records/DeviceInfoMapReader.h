#pragma once
// Reads the device information map back from a buffer's content, as the program does (the layout
// is DeviceInfoMapBuffer's: a 32-bit entry count, then per entry an 8-bit key text and a UTF-16
// value text). The content is untrusted.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace Corvane {

using DeviceInfoEntries = std::map<std::string, std::u16string>;

// The entries; nullopt when the content is truncated or malformed anywhere, names a key twice or
// holds bytes after its last entry.
std::optional<DeviceInfoEntries> ReadDeviceInfoMap(std::span<const std::uint8_t> content);

} // namespace Corvane
