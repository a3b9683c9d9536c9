/*
 * Builds the sample device's device.plist as one libplist dictionary and writes it as XML.
 * MakeDomain turns text and number pairs into one lockdown domain, and MakeValues gathers those
 * domains under their names. WriteSampleDevicePlist then adds the UDID, interface type, pairing
 * flag and an empty results dictionary beside them.
 */
#include "PlatformStandIns/SampleDevice/DevicePlistWriter.h"

#include "PlatformStandIns/BackupWriter/DeviceFolderLayout.h"
#include "PlatformStandIns/BackupWriter/PlistHandle.h"
#include "PlatformStandIns/SampleDevice/SampleDeviceMaker.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace StandIn {

namespace {

using TextValues = std::initializer_list<std::pair<const char*, const char*>>;
using NumberValues = std::initializer_list<std::pair<const char*, std::int64_t>>;

// Numbers only, flags included: the engine reads every non-text value as a number.
Corvane::PlistOwner MakeDomain(TextValues texts, NumberValues numbers)
{
    Corvane::PlistOwner domain(plist_new_dict());
    for (const auto& [key, text] : texts) {
        SetString(domain.get(), key, text);
    }
    // Each number is cast to unsigned, so the values passed must not be negative; all of them
    // below are zero or more.
    for (const auto& [key, number] : numbers) {
        SetItem(domain.get(), key, Corvane::PlistOwner(plist_new_uint(static_cast<std::uint64_t>(number))));
    }
    return domain;
}

Corvane::PlistOwner MakeValues()
{
    Corvane::PlistOwner values(plist_new_dict());
    // The domain named "" answers lockdown calls made without a domain, which is where
    // SimulatedDevice's CopyValue looks when no domain is given.
    SetItem(values.get(), "",
            MakeDomain({{"DeviceName", SampleDevice::kDeviceName},
                        {"DeviceClass", "zUdodu"},
                        {"DeviceColor", "1"},
                        {"SerialNumber", SampleDevice::kSerialNumber},
                        {"HardwareModel", "D22AP"},
                        {"ProductType", SampleDevice::kProductType},
                        {"ProductVersion", SampleDevice::kProductVersion},
                        {"BuildVersion", "18D52"},
                        {"FirmwareVersion", "iBoot-6723.82.3"},
                        {"PhoneNumber", "+49 30 5550100"},
                        {"TimeZone", "Europe/Berlin"},
                        {"UniqueDeviceID", SampleDevice::kUdid}},
                       {{"TimeZoneOffsetFromUTC", 3600}, {"UniqueChipID", 2914125635649582}}));
    SetItem(values.get(), "com.apple.mobile.iTunes.store", MakeDomain({{"AppleID", "sample@example.com"}}, {}));
    SetItem(values.get(), "com.apple.mobile.battery",
            MakeDomain({}, {{"BatteryIsCharging", 0}, {"BatteryCurrentCapacity", 87}}));
    // Several disk figures exceed 32 bits, for example 64000000000, which is why the number pairs
    // hold std::int64_t.
    SetItem(values.get(), "com.apple.disk_usage",
            MakeDomain({}, {{"MobileApplicationUsage", 9876543210},
                            {"TotalDataAvailable", 41234567168},
                            {"TotalDataCapacity", 59000000000},
                            {"TotalDiskCapacity", 64000000000},
                            {"TotalSystemAvailable", 1200000000},
                            {"TotalSystemCapacity", 5000000000}}));
    SetItem(values.get(), "com.apple.mobile.wireless_lockdown", MakeDomain({}, {{"SupportsWifiSyncing", 1}}));
    SetItem(values.get(), "com.apple.mobile.iTunes", MakeDomain({}, {{"SupportsAirTraffic", 1}}));
    return values;
}

} // namespace

void WriteSampleDevicePlist(const std::filesystem::path& path)
{
    Corvane::PlistOwner device(plist_new_dict());
    SetString(device.get(), DeviceFolderLayout::kUdidKey, SampleDevice::kUdid);
    // 1 is also the interface type SimulatedDevice assumes when this key is missing.
    SetItem(device.get(), DeviceFolderLayout::kInterfaceTypeKey, Corvane::PlistOwner(plist_new_uint(1)));
    SetItem(device.get(), DeviceFolderLayout::kPairedKey, Corvane::PlistOwner(plist_new_bool(1)));
    SetItem(device.get(), DeviceFolderLayout::kValuesKey, MakeValues());
    // An empty "Results" dictionary names no call, so every call on the sample device does its
    // work.
    SetItem(device.get(), DeviceFolderLayout::kResultsKey, Corvane::PlistOwner(plist_new_dict()));
    // WritePlistXml reports failure through its result, which is turned here into an exception
    // naming the path.
    if (!WritePlistXml(path, device.get())) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace StandIn
