#pragma once
// The device information map as the program receives it (DeviceInfoMapBuffer): a 32-bit entry
// count, then per entry the key as an 8-bit counted text and the value as a UTF-16 counted text
// (see PersistentBufferWriter for the counted texts). Entries follow the map's own order.
#include "Corvane/Device/Apple/DeviceInfo.h"

namespace Corvane {

// A new persistent buffer holding the map (free it with FreePersistentBuffer); null when the
// memory cannot be had.
void* SaveStrMapToBuf(const DeviceInfoMap& map);

} // namespace Corvane
