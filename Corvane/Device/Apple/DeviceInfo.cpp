/*
 * Collects a device's lockdown values into a text map keyed by name, plus typed fields for
 * version, class, model, sync support, battery and disk usage. Collect must run first: it sets
 * amDevice, which StoreValue and QueryFlag read. Later steps read earlier results through
 * QueryInfo, so ProductVersion and DeviceClass are stored before they are parsed. A text that
 * comes back empty is not stored, so QueryInfo then gives an empty text, as it does for a key
 * never asked.
 */
#include "Corvane/Device/Apple/DeviceInfo.h"

#include "Corvane/Common/TextConvert.h"
#include "Corvane/Device/Apple/CFValues.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"
#include "Corvane/Device/Apple/iTunesIntf/CFRef.h"

namespace Corvane {

namespace {

constexpr const char* kTextKeys[] = {
    "PhoneNumber", "DeviceName", "DeviceClass", "DeviceColor", "SerialNumber", "HardwareModel",
    "ProductType", "ProductVersion", "FirmwareVersion", "TimeZone",
};

// From this iOS version on every device can sync over the air-traffic service.
constexpr std::int32_t kAirTrafficFromMajor = 5;

} // namespace

void DeviceInfo::Collect(AMDeviceRef device)
{
    amDevice = device;
    // AppleID is read from the iTunes store domain; every other text key is read with no domain.
    StoreValue("AppleID", "com.apple.mobile.iTunes.store");
    for (const char* key : kTextKeys)
        StoreValue(key);

    // A failed parse leaves productVersion unchanged, so the air-traffic override below depends on
    // whatever it held before.
    CVersion::Parse(productVersion, QueryInfo("ProductVersion"));
    deviceClass = DeviceClassFromName(QueryInfo("DeviceClass"));
    modelCode = ModelFromProductType(*this);
    infos["DeviceFamily"] = ModelDisplayName(modelCode);
    StoreNumber("TimeZoneOffsetFromUTC", CopyDeviceValueNumber(device, nullptr, "TimeZoneOffsetFromUTC"));
    // The identifier comes from the device call rather than a lockdown value, and it is stored
    // even when empty.
    infos[kDeviceUuidKey] = CFStringToWString(CFRef(AppleApi.AMDeviceCopyDeviceIdentifier(device)).get());
    StoreNumber("UniqueChipID", CopyDeviceValueNumber(device, nullptr, "UniqueChipID"));

    supportsWifiSyncing = QueryFlag("com.apple.mobile.wireless_lockdown", "SupportsWifiSyncing");
    supportsAirTraffic = QueryFlag("com.apple.mobile.iTunes", "SupportsAirTraffic");
    // Version 5 or later turns the flag on whatever the device answered; for example, 11.2.6 has
    // major 11, so the flag is set.
    if (productVersion.major >= kAirTrafficFromMajor)
        supportsAirTraffic = true;
    collected = true;

    constexpr const char* kBattery = "com.apple.mobile.battery";
    batteryIsCharging = QueryFlag(kBattery, "BatteryIsCharging");
    batteryCurrentCapacity = CopyDeviceValueNumber(device, kBattery, "BatteryCurrentCapacity");

    constexpr const char* kDiskUsage = "com.apple.disk_usage";
    mobileApplicationUsage = CopyDeviceValueNumber(device, kDiskUsage, "MobileApplicationUsage");
    totalDataAvailable = CopyDeviceValueNumber(device, kDiskUsage, "TotalDataAvailable");
    totalDataCapacity = CopyDeviceValueNumber(device, kDiskUsage, "TotalDataCapacity");
    totalDiskCapacity = CopyDeviceValueNumber(device, kDiskUsage, "TotalDiskCapacity");
    totalSystemAvailable = CopyDeviceValueNumber(device, kDiskUsage, "TotalSystemAvailable");
    totalSystemCapacity = CopyDeviceValueNumber(device, kDiskUsage, "TotalSystemCapacity");
}

std::u16string DeviceInfo::QueryInfo(const std::string& key) const
{
    const auto found = infos.find(key);
    return found == infos.end() ? std::u16string() : found->second;
}

void DeviceInfo::StoreValue(const char* key, const char* domain)
{
    std::u16string value = CopyDeviceValueText(amDevice, domain, key);
    if (!value.empty())
        infos[key] = std::move(value);
}

bool DeviceInfo::QueryFlag(const char* domain, const char* key) const
{
    return CopyDeviceValueFlag(amDevice, domain, key);
}

// Numbers are shown as the unsigned form of their 64 bits, so -3600 reads 18446744073709548016.
void DeviceInfo::StoreNumber(const char* key, std::int64_t value)
{
    infos[key] = Utf8ToWide(std::to_string(static_cast<std::uint64_t>(value)));
}

} // namespace Corvane
