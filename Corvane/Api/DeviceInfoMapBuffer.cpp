/*
 * Serializes the device information map into a persistent buffer, entry by entry in the map's
 * order.
 */
#include "Corvane/Api/DeviceInfoMapBuffer.h"

#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"

namespace Corvane {

void* SaveStrMapToBuf(const DeviceInfoMap& map)
{
    PersistentBufferWriter writer;
    writer.WriteU32(static_cast<std::uint32_t>(map.size()));
    for (const auto& [key, value] : map) {
        writer.WriteText(key);
        writer.WriteWideText(value);
    }
    return writer.Release();
}

} // namespace Corvane
