#pragma once
// A device's media file system over Apple's file service (AFC). Device paths are UTF-8 with
// '/' separators; local paths are wide. No operation takes a lock: each device has one
// connection, used by one thread at a time.
#include "Corvane/Device/Apple/DeviceFileInfo.h"
#include "Corvane/Device/Apple/DeviceState.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {

class AFCFileSystem {
public:
    // Lives inside its device: Open reads the device's reference and may mark its state.
    AFCFileSystem(const AMDeviceRef& device, DEVICE_STATE& deviceState);
    AFCFileSystem(const AFCFileSystem&) = delete;
    AFCFileSystem& operator=(const AFCFileSystem&) = delete;

    // Starts the AFC service and opens the connection, inside a lockdown session. 0, the
    // failing Apple code (0xE800001A also marks the device DS_REFUSED_1A), or -3 for an unknown
    // service kind.
    AppleCode Open();

    // True once Open has opened the connection. Every operation below fails without calling
    // the device library while it is false.
    bool IsOpen() const { return afcConn != nullptr; }

    // Fills the record from the device's information about path. path and name are set even
    // when the information cannot be read (false).
    bool GetFileInfo(const std::string& path, DEVICE_FILE_INFO& info);

    // Appends the entries of folder (which must end with '/') that the filter admits, without
    // "." and ".."; entries whose information cannot be read are left out. False only when the
    // folder cannot be opened.
    bool GetItemsOfDir(const std::string& folder, DIR_LIST_FILTER filter, std::vector<DEVICE_FILE_INFO>& items);

    // Copies a device file to localPath, an absolute local path whose folder is created when
    // missing. Nothing is created when the device file cannot be opened; a copy that fails
    // half-way removes its partial local file. True only for a complete copy.
    bool CopyToLocal(const std::u16string& localPath, const std::string& devicePath);

    // Appends every media file below folder, following links that open as folders, except
    // what lies in ".MISC" or ".THMB" folders. False when a folder cannot be listed.
    bool CollectMediaFiles(const std::string& folder, std::vector<DEVICE_FILE_INFO>& items);

private:
    bool CollectMediaFilesBelow(const std::string& folder, bool insideLink, std::vector<DEVICE_FILE_INFO>& items);

    AMDServiceConnectionRef serviceConn = nullptr;
    AFCConnectionRef afcConn = nullptr;
    std::int32_t serviceKind = 1;  // 1 "com.apple.afc", 2 "com.apple.afc2"
    const AMDeviceRef& device;
    DEVICE_STATE& deviceState;
};

} // namespace Corvane
