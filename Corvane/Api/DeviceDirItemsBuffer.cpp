#include "Corvane/Api/DeviceDirItemsBuffer.h"

namespace Corvane {

void SaveDeviceFileInfo(PersistentBufferWriter& writer, const DEVICE_FILE_INFO& info)
{
    writer.WriteU32(info.size);
    writer.WriteU32(info.mtime);
    writer.WriteU32(info.birthtime);
    for (const std::string* text : {&info.reserved1, &info.path, &info.name, &info.reserved2, &info.reserved3,
                                    &info.reserved4}) {
        writer.WriteText(*text);
    }
    writer.WriteI32(info.type);
    writer.WriteU8(info.isDirLink);
}

void* SaveDirItemsToBuf(const std::vector<DEVICE_FILE_INFO>& items)
{
    PersistentBufferWriter writer;
    writer.WriteU32(static_cast<std::uint32_t>(items.size()));
    for (const DEVICE_FILE_INFO& info : items) {
        SaveDeviceFileInfo(writer, info);
    }
    return writer.Release();
}

} // namespace Corvane
