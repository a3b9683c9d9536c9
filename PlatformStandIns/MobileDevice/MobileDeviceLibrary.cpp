#include "PlatformStandIns/MobileDevice/MobileDeviceLibrary.h"

#include <dlfcn.h>

namespace StandIn {

namespace {

// The folder of the library file this code was loaded from.
std::filesystem::path OwnFolder()
{
    static const int anchor = 0;
    Dl_info info{};
    if (dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr)
        return std::filesystem::current_path();
    std::error_code error;
    return std::filesystem::absolute(info.dli_fname, error).parent_path();
}

}  // namespace

MobileDeviceLibrary::MobileDeviceLibrary() : devicesFolder(OwnFolder() / "Devices") {}

MobileDeviceLibrary& MobileDeviceLibrary::Instance()
{
    static MobileDeviceLibrary library;
    return library;
}

}  // namespace StandIn
