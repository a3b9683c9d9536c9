/*
 * Serializes a device folder listing into a persistent buffer: the entry count, then each
 * DEVICE_FILE_INFO written by Save in a fixed field order that the program's reader depends on.
 */
#include "Corvane/Api/DeviceDirItemsBuffer.h"

#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"

namespace Corvane {

void DEVICE_FILE_INFO::Save(PersistentBufferWriter& writer) const
{
    writer.WriteU32(size);
    writer.WriteU32(mtime);
    writer.WriteU32(birthtime);
    // Moving one of these texts would shift every later field for the reader.
    for (const std::string* text : {&reserved1, &path, &name, &reserved2, &reserved3, &reserved4}) {
        writer.WriteText(*text);
    }
    writer.WriteI32(type);
    writer.WriteU8(isDirLink);
}

void* SaveDirItemsToBuf(const std::vector<DEVICE_FILE_INFO>& items)
{
    PersistentBufferWriter writer;
    writer.WriteU32(static_cast<std::uint32_t>(items.size()));
    for (const DEVICE_FILE_INFO& info : items) {
        info.Save(writer);
    }
    return writer.Release();
}

} // namespace Corvane
