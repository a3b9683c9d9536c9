// The media file system over AFC.

#include <memory>
#include <string>
#include <utility>

#include "Corvane/Common/Platform/ProcessorFault.h"
#include "PlatformStandIns/MobileDevice/ExportSupport.h"
#include "PlatformStandIns/MobileDevice/MobileDeviceApi.h"

using namespace StandIn;
namespace Codes = StandIn::MobileDeviceCodes;

namespace {

// Opens something on an AFC connection and hands out its handle from the table.
template <class Ref, class T, class Open>
uint32_t OpenOn(AFCConnectionRef connection, const char* path, Ref* handle, HandleTable<T>& table, const char* call,
                Open open)
{
    const AfcConnection* afc = Library().afcConnections.Find(connection);
    if (afc == nullptr || path == nullptr || handle == nullptr)
        return Codes::kAfcInvalidArgument;
    afc->Device().UnplugOnOpening(path);
    return CallOn(&afc->Device(), call, [&](SimulatedDevice&) {
        std::unique_ptr<T> opened;
        const uint32_t code = open(*afc, std::string(path), opened);
        if (code == Codes::kSuccess)
            *handle = AsHandle<Ref>(table.Add(std::move(opened)));
        return code;
    });
}

template <class T>
uint32_t CloseOn(AFCConnectionRef connection, const void* handle, HandleTable<T>& table)
{
    if (FindOwned(table, handle, Library().afcConnections.Find(connection)) == nullptr)
        return Codes::kAfcInvalidArgument;
    table.Remove(handle);
    return Codes::kSuccess;
}

}  // namespace

STANDIN_EXPORT uint32_t AFCConnectionOpen(AMDServiceConnectionRef service, uint32_t, AFCConnectionRef* connection)
{
    const ServiceConnection* started = Library().services.Find(service);
    if (started == nullptr || connection == nullptr)
        return Codes::kInvalidArgument;
    // Both AFC services show the media folder.
    if (started->Name() != "com.apple.afc" && started->Name() != "com.apple.afc2")
        return Codes::kWrongService;
    return CallOn(&started->Device(), __func__, [&](SimulatedDevice& device) {
        *connection = AsHandle<AFCConnectionRef>(Library().afcConnections.Add(std::make_unique<AfcConnection>(device)));
        return Codes::kSuccess;
    });
}

// Succeeds for a folder or a link to one.
STANDIN_EXPORT uint32_t AFCDirectoryOpen(AFCConnectionRef connection, const char* path, AFCDirectoryRef* directory)
{
    return OpenOn(connection, path, directory, Library().directories, __func__,
                  [](const AfcConnection& afc, const std::string& folder, std::unique_ptr<AfcDirectory>& opened) {
                      return afc.OpenDirectory(folder, opened);
                  });
}

// 0 with the next name, "." and ".." included; 0 with a null name after the last.
STANDIN_EXPORT uint32_t AFCDirectoryRead(AFCConnectionRef connection, AFCDirectoryRef directory, char** name)
{
    AfcDirectory* listing = FindOwned(Library().directories, directory, Library().afcConnections.Find(connection));
    if (listing == nullptr || name == nullptr)
        return Codes::kAfcInvalidArgument;
    return CallOn(&listing->Owner().Device(), __func__, [&](SimulatedDevice&) {
        *name = listing->Next();
        return Codes::kSuccess;
    });
}

STANDIN_EXPORT uint32_t AFCDirectoryClose(AFCConnectionRef connection, AFCDirectoryRef directory)
{
    return CloseOn(connection, directory, Library().directories);
}

STANDIN_EXPORT uint32_t AFCFileInfoOpen(AFCConnectionRef connection, const char* path, AFCKeyValueRef* info)
{
    return OpenOn(connection, path, info, Library().fileInfos, __func__,
                  [](const AfcConnection& afc, const std::string& file, std::unique_ptr<AfcFileInfo>& opened) {
                      return afc.OpenFileInfo(file, opened);
                  });
}

// 0 with the next pair; 0 with a null key and value after the last. A "Results" entry for this
// call is the code of a processor fault, raised here as Corvane::ProcessorFault.
STANDIN_EXPORT uint32_t AFCKeyValueRead(AFCKeyValueRef info, char** key, char** value)
{
    AfcFileInfo* pairs = Library().fileInfos.Find(info);
    if (pairs == nullptr || key == nullptr || value == nullptr)
        return Codes::kAfcInvalidArgument;
    SimulatedDevice& device = pairs->Owner().Device();
    if (device.IsGone())
        return Codes::kDeviceGone;
    if (const auto fault = device.ResultFor(__func__))
        throw Corvane::ProcessorFault(*fault);
    if (!pairs->Next(key, value)) {
        *key = nullptr;
        *value = nullptr;
    }
    return Codes::kSuccess;
}

STANDIN_EXPORT uint32_t AFCKeyValueClose(AFCKeyValueRef info)
{
    return Library().fileInfos.Remove(info) != nullptr ? Codes::kSuccess : Codes::kAfcInvalidArgument;
}

// Only reading (mode 1) is offered.
STANDIN_EXPORT uint32_t AFCFileRefOpen(AFCConnectionRef connection, const char* path, uint64_t mode, AFCFileRef* file)
{
    if (mode != kAFCFileModeRead)
        return Codes::kAfcUnsupportedMode;
    return OpenOn(connection, path, file, Library().files, __func__,
                  [](const AfcConnection& afc, const std::string& name, std::unique_ptr<AfcFile>& opened) {
                      return afc.OpenFile(name, opened);
                  });
}

// count: in, the room in the buffer; out, the bytes read, 0 at the end of the file.
STANDIN_EXPORT uint32_t AFCFileRefRead(AFCConnectionRef connection, AFCFileRef file, void* buffer, uint64_t* count)
{
    if (count == nullptr)
        return Codes::kAfcInvalidArgument;
    // A failed read delivers nothing, so a caller that only looks at the count stops too.
    uint64_t room = std::exchange(*count, 0);
    AfcFile* open = FindOwned(Library().files, file, Library().afcConnections.Find(connection));
    if (open == nullptr || (buffer == nullptr && room > 0))
        return Codes::kAfcInvalidArgument;
    return CallOn(&open->Owner().Device(), __func__, [&](SimulatedDevice&) {
        if (!open->Read(buffer, room))
            return Codes::kAfcReadError;
        *count = room;
        return Codes::kSuccess;
    });
}

STANDIN_EXPORT uint32_t AFCFileRefClose(AFCConnectionRef connection, AFCFileRef file)
{
    return CloseOn(connection, file, Library().files);
}
