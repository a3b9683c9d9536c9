/*
 * Reads device.plist from a device folder into a DeviceIdentity and checks that its UDID can name
 * a backup folder.
 */
#include "PlatformStandIns/BackupWriter/DeviceIdentity.h"

#include "PlatformStandIns/BackupWriter/BackupWriteResult.h"
#include "PlatformStandIns/BackupWriter/DeviceFolderLayout.h"
#include "PlatformStandIns/BackupWriter/PlistHandle.h"

#include <algorithm>

namespace StandIn {

DeviceIdentity ReadDeviceIdentity(const std::filesystem::path& deviceDir)
{
    const auto path = deviceDir / DeviceFolderLayout::kDevicePlist;
    const Corvane::PlistOwner root = ReadPlistFile(path);
    // A null result or a root that is not a dictionary gives DeviceUnreadable.
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        throw BackupWriteError(BackupWriteStatus::DeviceUnreadable, "cannot read " + path.string());
    }
    DeviceIdentity identity;
    identity.udid = StringItem(root.get(), DeviceFolderLayout::kUdidKey);
    if (!IsSafeUdid(identity.udid)) {
        throw BackupWriteError(BackupWriteStatus::BadRequest, "unusable UDID \"" + identity.udid + "\" in " + path.string());
    }
    plist_t values = plist_dict_get_item(root.get(), DeviceFolderLayout::kValuesKey);
    // The general lockdown values sit in "Values" under the empty key. When Values is missing or
    // not a dictionary, general is null and StringItem is handed null for all four names.
    plist_t general = values && plist_get_node_type(values) == PLIST_DICT ? plist_dict_get_item(values, "") : nullptr;
    identity.deviceName = StringItem(general, "DeviceName");
    identity.serialNumber = StringItem(general, "SerialNumber");
    identity.productType = StringItem(general, "ProductType");
    identity.buildVersion = StringItem(general, "BuildVersion");
    return identity;
}

bool IsSafeUdid(const std::string& udid)
{
    // Only ASCII letters, digits and '-' pass: "00008030-001A" does, while "../x" and "a/b" fail
    // on '.' and '/'.
    return !udid.empty() && std::all_of(udid.begin(), udid.end(), [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

} // namespace StandIn
