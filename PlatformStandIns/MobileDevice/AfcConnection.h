#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "PlatformStandIns/MobileDevice/AfcDirectory.h"
#include "PlatformStandIns/MobileDevice/AfcFile.h"
#include "PlatformStandIns/MobileDevice/AfcFileInfo.h"
#include "PlatformStandIns/MobileDevice/MediaFolder.h"
#include "PlatformStandIns/MobileDevice/SimulatedDevice.h"

namespace StandIn {

// An AFC connection to a device's media file system (its Media folder). Each open answers an
// AFC code and, on success, the opened object.
class AfcConnection {
public:
    explicit AfcConnection(SimulatedDevice& connectionDevice)
        : device(connectionDevice), media(connectionDevice.MediaFolder())
    {
    }

    SimulatedDevice& Device() const { return device; }

    uint32_t OpenDirectory(std::string_view path, std::unique_ptr<AfcDirectory>& directory) const;
    uint32_t OpenFileInfo(std::string_view path, std::unique_ptr<AfcFileInfo>& info) const;
    uint32_t OpenFile(std::string_view path, std::unique_ptr<AfcFile>& file) const;

private:
    uint32_t Locate(std::string_view path, std::filesystem::path& local) const;
    template <class T>
    uint32_t OpenInside(std::string_view path, std::unique_ptr<T>& opened) const;

    SimulatedDevice& device;
    MediaFolder media;
};

}  // namespace StandIn
