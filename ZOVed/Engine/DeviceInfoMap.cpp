/*
 * Reads a counted list of key and UTF-16 value pairs from the cursor into the map.
 */
#include "ZOVed/Engine/DeviceInfoMap.h"

#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"

namespace ZOVed {

bool LoadStrMapFromBuf(DeviceInfoMap& map, std::span<const std::uint8_t>& cursor)
{
    Corvane::PersistentBufferReader reader(cursor);
    std::uint32_t count = 0;
    bool ok = reader.ReadU32(count);
    // The loop stops at the first failed read and keeps the entries read before it.
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        std::string key;
        std::u16string value;
        ok = reader.ReadText(key) && reader.ReadWideText(value);
        if (ok) {
            map.insert_or_assign(std::move(key), std::move(value));
        }
    }
    // The cursor moves past the bytes the reader consumed, also after a failure.
    cursor = cursor.last(reader.Remaining());
    return ok;
}

} // namespace ZOVed
