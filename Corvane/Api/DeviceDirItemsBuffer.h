#pragma once
// A device folder's listing as the program receives it (DeviceDirItemsBuffer): a 32-bit entry
// count, then each entry in listing order: size, mtime and birthtime (unsigned 32-bit), the texts
// reserved1, path, name, reserved2, reserved3 and reserved4 (8-bit counted texts, see
// PersistentBufferWriter), the type (signed 32-bit) and the dir-link flag (one byte).
#include "Corvane/Device/Apple/DeviceFileInfo.h"

#include <vector>

namespace Corvane {

// A new persistent buffer holding the listing (free it with FreePersistentBuffer); null when the
// memory cannot be had.
void* SaveDirItemsToBuf(const std::vector<DEVICE_FILE_INFO>& items);

} // namespace Corvane
