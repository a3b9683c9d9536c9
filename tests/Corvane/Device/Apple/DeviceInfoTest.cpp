/*
 * Tests DeviceInfo::Collect against a fake set of device values. Texts are copied into the infos
 * map as UTF-16, numbers go into fields or decimal text, and flags go into booleans. The product
 * version is parsed, and a family and a model code are derived. Four keys are stored even when the
 * device gives nothing, values of an unexpected type count as absent, and every value handed out
 * must be released without misuse. Support for air traffic follows the device's answer only below
 * major version 5.
 */
#include "Corvane/Device/Apple/DeviceInfo.h"
#include "tests/Support/FakeAppleValues.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Corvane {
namespace {

Fake::DeviceValues FullDevice()
{
    // Values are grouped by domain, with the empty domain holding those read without one.
    Fake::DeviceValues d;
    d.Set("com.apple.mobile.iTunes.store", "AppleID", std::string("me@example.com"));
    d.Set("", "PhoneNumber", std::string("+49 170 1234567"));
    d.Set("", "DeviceName", std::string("Ann's zUdodu"));
    d.Set("", "DeviceClass", std::string("zUdodu"));
    d.Set("", "DeviceColor", std::string("black"));
    d.Set("", "SerialNumber", std::string("F17ABCDEF"));
    d.Set("", "HardwareModel", std::string("D22AP"));
    d.Set("", "ProductType", std::string("zUdodu10,3"));
    d.Set("", "ProductVersion", std::string("11.2.6"));
    d.Set("", "FirmwareVersion", std::string("iBoot-4076.40.34"));
    d.Set("", "TimeZone", std::string("Europe/Berlin"));
    // Numbers land as decimal text in infos for the time zone offset and chip id, and in their own
    // fields for the battery and disk keys.
    d.Set("", "TimeZoneOffsetFromUTC", std::int64_t{3600});
    d.Set("", "UniqueChipID", std::int64_t{1234567890123});
    d.Set("com.apple.mobile.wireless_lockdown", "SupportsWifiSyncing", true);
    d.Set("com.apple.mobile.battery", "BatteryIsCharging", true);
    d.Set("com.apple.mobile.battery", "BatteryCurrentCapacity", std::int64_t{87});
    d.Set("com.apple.disk_usage", "MobileApplicationUsage", std::int64_t{500});
    d.Set("com.apple.disk_usage", "TotalDataAvailable", std::int64_t{1000});
    d.Set("com.apple.disk_usage", "TotalDataCapacity", std::int64_t{2000});
    d.Set("com.apple.disk_usage", "TotalDiskCapacity", std::int64_t{64000000000});
    d.Set("com.apple.disk_usage", "TotalSystemAvailable", std::int64_t{3000});
    d.Set("com.apple.disk_usage", "TotalSystemCapacity", std::int64_t{4000});
    d.udid = "00008020-0011223344556677";
    return d;
}

TEST(DeviceInfoCollect, ReadsTextsNumbersAndFlagsAndReleasesEveryValue)
{
    Fake::AppleValues apple(FullDevice());
    DeviceInfo info;
    info.Collect(apple.Device());

    // DeviceFamily is derived rather than read, and Device UUID comes from the device's udid, not
    // from a value.
    const DeviceInfoMap expected = {
        {"AppleID", u"me@example.com"}, {"PhoneNumber", u"+49 170 1234567"}, {"DeviceName", u"Ann's zUdodu"},
        {"DeviceClass", u"zUdodu"}, {"DeviceColor", u"black"}, {"SerialNumber", u"F17ABCDEF"},
        {"HardwareModel", u"D22AP"}, {"ProductType", u"zUdodu10,3"}, {"ProductVersion", u"11.2.6"},
        {"FirmwareVersion", u"iBoot-4076.40.34"}, {"TimeZone", u"Europe/Berlin"}, {"DeviceFamily", u"zUdodu X"},
        {"TimeZoneOffsetFromUTC", u"3600"}, {"Device UUID", u"00008020-0011223344556677"},
        {"UniqueChipID", u"1234567890123"},
    };
    EXPECT_EQ(info.infos, expected);
    EXPECT_EQ(info.productVersion, (CVersion{11, 2, 6, 0}));
    EXPECT_EQ(info.deviceClass, DC_ZUDODU);
    EXPECT_EQ(info.modelCode, 2021);
    EXPECT_TRUE(info.supportsWifiSyncing);
    EXPECT_TRUE(info.supportsAirTraffic); // from iOS 5 on, whatever the device says
    EXPECT_TRUE(info.collected);
    EXPECT_TRUE(info.batteryIsCharging);
    EXPECT_EQ(info.batteryCurrentCapacity, 87);
    EXPECT_EQ(info.mobileApplicationUsage, 500);
    EXPECT_EQ(info.totalDataAvailable, 1000);
    EXPECT_EQ(info.totalDataCapacity, 2000);
    EXPECT_EQ(info.totalDiskCapacity, 64000000000);
    EXPECT_EQ(info.totalSystemAvailable, 3000);
    EXPECT_EQ(info.totalSystemCapacity, 4000);
    // amDevice keeps the device handle passed to Collect.
    EXPECT_EQ(info.amDevice, apple.Device());
    EXPECT_EQ(info.QueryInfo("SerialNumber"), u"F17ABCDEF");

    // No value object stays alive, so every one handed out was released.
    EXPECT_EQ(apple.LiveObjects(), 0);
    EXPECT_EQ(apple.Misuses(), 0);
}

TEST(DeviceInfoCollect, DeviceWithoutValuesStoresOnlyTheAlwaysPresentKeys)
{
    Fake::AppleValues apple({});
    DeviceInfo info;
    info.Collect(apple.Device());

    // These four keys are stored whatever the device gives, and with no values they hold
    // "Unknown", "0", empty text and "0".
    const DeviceInfoMap expected = {
        {"DeviceFamily", u"Unknown"}, {"TimeZoneOffsetFromUTC", u"0"},
        {"Device UUID", u""}, {"UniqueChipID", u"0"},
    };
    EXPECT_EQ(info.infos, expected);
    EXPECT_EQ(info.productVersion, CVersion{});
    EXPECT_EQ(info.deviceClass, DC_NONE);
    EXPECT_FALSE(info.supportsAirTraffic);
    EXPECT_TRUE(info.collected);
    // QueryInfo gives empty text for a key that is not stored.
    EXPECT_EQ(info.QueryInfo("DeviceName"), u"");
    EXPECT_EQ(apple.Misuses(), 0);
}

TEST(DeviceInfoCollect, ValuesOfAnUnexpectedTypeReadAsAbsent)
{
    Fake::DeviceValues d;
    d.Set("", "DeviceName", std::int64_t{42});
    d.Set("", "SerialNumber", true);
    d.Set("", "TimeZoneOffsetFromUTC", std::string("-3600"));
    d.Set("", "UniqueChipID", true);
    d.Set("com.apple.mobile.battery", "BatteryIsCharging", std::string("yes"));
    Fake::AppleValues apple(std::move(d));
    DeviceInfo info;
    info.Collect(apple.Device());

    EXPECT_EQ(info.infos.count("DeviceName"), 0u);
    EXPECT_EQ(info.infos.count("SerialNumber"), 0u);
    // A text offset and a flag chip id are not converted, so both keys keep their default of "0".
    EXPECT_EQ(info.QueryInfo("TimeZoneOffsetFromUTC"), u"0");
    EXPECT_EQ(info.QueryInfo("UniqueChipID"), u"0");
    EXPECT_FALSE(info.batteryIsCharging);
    EXPECT_EQ(apple.Misuses(), 0);
    EXPECT_EQ(apple.LiveObjects(), 0);
}

TEST(DeviceInfoCollect, NegativeTimeZoneOffsetIsStoredAsItsUnsignedForm)
{
    Fake::DeviceValues d;
    d.Set("", "TimeZoneOffsetFromUTC", std::int64_t{-3600});
    Fake::AppleValues apple(std::move(d));
    DeviceInfo info;
    info.Collect(apple.Device());
    // -3600 read as a 64-bit unsigned number is 2^64 − 3600 = 18446744073709548016.
    EXPECT_EQ(info.QueryInfo("TimeZoneOffsetFromUTC"), u"18446744073709548016");
}

struct AirTrafficCase {
    const char* version;
    // The value the device reports for SupportsAirTraffic, or no value to leave the key out.
    std::optional<Fake::Value> reported;
    bool expected;
};

void PrintTo(const AirTrafficCase& c, std::ostream* out)
{
    *out << c.version << (c.reported ? " reported" : " unreported");
}

class DeviceInfoAirTraffic : public ::testing::TestWithParam<AirTrafficCase> {};

TEST_P(DeviceInfoAirTraffic, FollowsTheDeviceBeforeIos5)
{
    Fake::DeviceValues d;
    d.Set("", "ProductVersion", std::string(GetParam().version));
    if (GetParam().reported)
        d.Set("com.apple.mobile.iTunes", "SupportsAirTraffic", *GetParam().reported);
    Fake::AppleValues apple(std::move(d));
    DeviceInfo info;
    info.Collect(apple.Device());
    EXPECT_EQ(info.supportsAirTraffic, GetParam().expected);
}

// Below version 5, a true flag or the number 1 counts as support, while false or no value does
// not. "5.0" gives support whatever the device says. "5" fails to parse, so the version stays at
// zero and follows the device's false.
INSTANTIATE_TEST_SUITE_P(Versions, DeviceInfoAirTraffic, ::testing::Values(
    AirTrafficCase{"4.3.5", std::nullopt, false},
    AirTrafficCase{"4.3.5", Fake::Value{true}, true},
    AirTrafficCase{"4.3.5", Fake::Value{std::int64_t{1}}, true},
    AirTrafficCase{"4.3.5", Fake::Value{false}, false},
    AirTrafficCase{"5.0", Fake::Value{false}, true},
    AirTrafficCase{"5", Fake::Value{false}, false})); // not a version: stays 0.0.0.0

} // namespace
} // namespace Corvane
