/*
 * Reads the device information map: a count, then each key and value in turn, failing the whole
 * read on the first bad field.
 */
#include "Corvane/Operation/Scan/Records/DeviceInfoMapReader.h"

#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"

namespace Corvane {

std::optional<DeviceInfoEntries> ReadDeviceInfoMap(std::span<const std::uint8_t> content)
{
    PersistentBufferReader reader(content);
    std::uint32_t count = 0;
    if (!reader.ReadU32(count))
        return std::nullopt;
    DeviceInfoEntries entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key;
        std::u16string value;
        if (!reader.ReadText(key) || !reader.ReadWideText(value))
            return std::nullopt;
        // A repeated key makes emplace report no insertion, and the map is refused rather than
        // keeping either value.
        if (!entries.emplace(std::move(key), std::move(value)).second)
            return std::nullopt;
    }
    // Content of count 0 followed by nothing else gives an empty map.
    if (reader.Remaining() != 0)
        return std::nullopt;
    return entries;
}

} // namespace Corvane
