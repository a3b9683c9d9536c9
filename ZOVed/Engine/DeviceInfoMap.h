#pragma once
// A device's information as the engine hands it over: 8-bit keys ("DeviceName", "SerialNumber",
// ...) to UTF-16 values, and the reader of the engine's DeviceInfoMapBuffer.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace ZOVed {

using DeviceInfoMap = std::unordered_map<std::string, std::u16string>;

// Reads a DeviceInfoMapBuffer's content into `map`: a 32-bit count, then per entry a key (byte
// count, 8-bit text) and a value (byte count, UTF-16 text), each count including the text's
// terminator. A key met again replaces the earlier value. `cursor` starts at the content and is
// left right behind the last entry read. Every count is checked against the bytes that remain:
// on a malformed or cut-off buffer the entries read before the fault stay in the map and the
// result is false.
bool LoadStrMapFromBuf(DeviceInfoMap& map, std::span<const std::uint8_t>& cursor);

} // namespace ZOVed
