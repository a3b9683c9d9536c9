#include "PlatformStandIns/BackupTool/SimulatedDeviceFolder.h"

#include "PlatformStandIns/BackupWriter/DeviceFolderLayout.h"
#include "PlatformStandIns/BackupWriter/PlistHandle.h"

#include <algorithm>
#include <limits>
#include <system_error>

namespace StandIn {

namespace {

plist_t DictItem(plist_t dict, const char* key)
{
    // Both the container and the item must be dictionaries, so calls can be chained and a null at
    // any step carries through as null.
    plist_t node = dict && plist_get_node_type(dict) == PLIST_DICT ? plist_dict_get_item(dict, key) : nullptr;
    return node && plist_get_node_type(node) == PLIST_DICT ? node : nullptr;
}

std::optional<int> NumberItem(plist_t dict, const char* key)
{
    plist_t node = dict ? plist_dict_get_item(dict, key) : nullptr;
    if (!node || plist_get_node_type(node) != PLIST_UINT) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    plist_get_uint_val(node, &value);
    // The value is clamped to int, so 5000000000 becomes 2147483647 rather than wrapping.
    return static_cast<int>(std::min<std::uint64_t>(value, std::numeric_limits<int>::max()));
}

bool FlagItem(plist_t dict, const char* key)
{
    plist_t node = dict ? plist_dict_get_item(dict, key) : nullptr;
    std::uint8_t value = 0;
    if (node && plist_get_node_type(node) == PLIST_BOOLEAN) {
        plist_get_bool_val(node, &value);
    }
    return value != 0;
}

BackupToolKnobs ReadKnobs(plist_t backup)
{
    BackupToolKnobs knobs;
    if (backup == nullptr) {
        return knobs;
    }
    // ErrorCode is taken only when it is a string; any other type leaves errorCode empty, so Run
    // goes on to the backup.
    if (plist_t error = plist_dict_get_item(backup, "ErrorCode"); error && plist_get_node_type(error) == PLIST_STRING) {
        knobs.errorCode = StringItem(backup, "ErrorCode");
    }
    knobs.stepMillis = NumberItem(backup, "StepMillis").value_or(0);
    knobs.dieAtPercent = NumberItem(backup, "DieAtPercent");
    knobs.stallAtPercent = NumberItem(backup, "StallAtPercent");
    knobs.awaitUnplug = FlagItem(backup, "AwaitUnplug");
    knobs.binaryReply = FlagItem(backup, "BinaryReply");
    // A true boolean means one oversized reply. Otherwise an unsigned number gives the count, and
    // anything else gives 0.
    knobs.oversizedReplies = FlagItem(backup, "OversizedReply") ? 1 : NumberItem(backup, "OversizedReply").value_or(0);
    return knobs;
}

} // namespace

std::optional<SimulatedDeviceFolder> FindSimulatedDevice(const std::filesystem::path& devicesDir,
                                                         const std::string& udid)
{
    std::error_code error;
    // An unreadable devices folder, or a failed step, ends the search with no result instead of
    // throwing.
    for (std::filesystem::directory_iterator entry(devicesDir, error), end; !error && entry != end;
         entry.increment(error)) {
        const Corvane::PlistOwner device = ReadPlistFile(entry->path() / DeviceFolderLayout::kDevicePlist);
        if (!device || StringItem(device.get(), DeviceFolderLayout::kUdidKey) != udid) {
            continue;
        }
        // The dictionary under the empty key holds DeviceName and ProductVersion. A device without
        // a name is named by its udid.
        const plist_t general = DictItem(DictItem(device.get(), DeviceFolderLayout::kValuesKey), "");
        const std::string name = StringItem(general, "DeviceName");
        return SimulatedDeviceFolder{entry->path(), name.empty() ? udid : name, StringItem(general, "ProductVersion"),
                                     ReadKnobs(DictItem(device.get(), "Backup"))};
    }
    return std::nullopt;
}

} // namespace StandIn
