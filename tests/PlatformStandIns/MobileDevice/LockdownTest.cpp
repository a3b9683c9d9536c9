#include <cctype>

#include "tests/Support/TestFiles.h"
#include "tests/PlatformStandIns/MobileDevice/DeviceTestFixture.h"

namespace {

// The Paired value that device.plist now holds on disk.
std::optional<bool> PairedOnDisk(const std::filesystem::path& folder)
{
    const std::string xml = ReadFileBytes(folder / "device.plist");
    plist_t raw = nullptr;
    // On unparsable XML `raw` is left null, so the check below finds no root and the function
    // returns `nullopt`.
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &raw);
    const Corvane::PlistOwner root(raw);
    const plist_t paired = root ? plist_dict_get_item(root.get(), "Paired") : nullptr;
    if (paired == nullptr)
        return std::nullopt;
    uint8_t value = 0;
    // A nonzero stored byte counts as true.
    plist_get_bool_val(paired, &value);
    return value != 0;
}

TEST_F(DeviceTest, PairsOpensASessionAndReadsTypedValues)
{
    DeviceFolderBuilder builder(install, "phone");
    // The "" domain holds the general values. -3600 is stored through a cast to unsigned, which
    // gives 2^64 - 3600. It must come back as signed -3600 when read as a long long below.
    builder.Set("UDID", plist_new_string("0123456789abcdef"))
        .Set("Paired", plist_new_bool(0))
        .Value("", "DeviceName", plist_new_string("Ünïcode zUdodu"))
        .Value("", "TimeZoneOffsetFromUTC", plist_new_uint(static_cast<uint64_t>(-3600)))
        .Value("", "UniqueChipID", plist_new_uint(1234567890123))
        .Value("com.apple.mobile.battery", "BatteryIsCharging", plist_new_bool(1));
    const AMDeviceRef device = PlugIn(builder);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(api.AMDeviceGetInterfaceType(device), 1);

    // Nothing before a connection; no session before pairing.
    EXPECT_EQ(api.AMDeviceCopyValue(device, nullptr, api.Constant("DeviceName")), nullptr);
    // The order is enforced: no session before connecting, and below, no validation or session
    // before pairing.
    EXPECT_NE(api.AMDeviceStartSession(device), 0u);
    ASSERT_EQ(api.AMDeviceConnect(device), 0u);
    EXPECT_EQ(api.AMDeviceIsPaired(device), 0u);
    EXPECT_NE(api.AMDeviceValidatePairing(device), 0u);
    EXPECT_NE(api.AMDeviceStartSession(device), 0u);

    // Pairing must also flip `Paired` in `device.plist` on disk, not just in memory.
    ASSERT_EQ(api.AMDevicePair(device), 0u);
    EXPECT_EQ(PairedOnDisk(install.DevicesFolder() / "phone"), true);
    EXPECT_NE(api.AMDeviceIsPaired(device), 0u);
    EXPECT_EQ(api.AMDeviceValidatePairing(device), 0u);
    ASSERT_EQ(api.AMDeviceStartSession(device), 0u);

    const CFTypeRef name = api.AMDeviceCopyValue(device, nullptr, api.Constant("DeviceName"));
    EXPECT_EQ(api.Text(name), "Ünïcode zUdodu");
    // The length counts characters, not UTF-8 bytes. "Ünïcode zUdodu" has 14 characters but 16
    // bytes, because Ü and ï take two bytes each.
    EXPECT_EQ(api.CFStringGetLength(static_cast<CFStringRef>(name)), 14);
    api.CFRelease(name);

    // Both numbers are read as 64-bit signed values, which covers the negative offset and a chip
    // ID above 32 bits.
    for (const auto& [key, expected] : {std::pair{"TimeZoneOffsetFromUTC", int64_t{-3600}},
                                        std::pair{"UniqueChipID", int64_t{1234567890123}}}) {
        const CFTypeRef number = api.AMDeviceCopyValue(device, nullptr, api.Constant(key));
        int64_t value = 0;
        EXPECT_TRUE(api.CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberLongLongType, &value)) << key;
        EXPECT_EQ(value, expected) << key;
        api.CFRelease(number);
    }

    const CFTypeRef charging =
        api.AMDeviceCopyValue(device, api.Constant("com.apple.mobile.battery"), api.Constant("BatteryIsCharging"));
    EXPECT_TRUE(api.CFBooleanGetValue(static_cast<CFBooleanRef>(charging)));
    int64_t notANumber = 7;
    // Reading a boolean as a number must fail and leave the output untouched, so the sentinel 7
    // survives.
    EXPECT_FALSE(api.CFNumberGetValue(static_cast<CFNumberRef>(charging), kCFNumberLongLongType, &notANumber));
    EXPECT_EQ(notANumber, 7);
    api.CFRelease(charging);

    // The null domain is not any named domain, and absent values are null.
    EXPECT_EQ(api.AMDeviceCopyValue(device, nullptr, api.Constant("BatteryIsCharging")), nullptr);
    // The same key asked for in the null domain, and a domain the device lacks, must both give
    // null rather than a default value.
    EXPECT_EQ(api.AMDeviceCopyValue(device, api.Constant("com.apple.disk_usage"), api.Constant("TotalDataCapacity")),
              nullptr);

    const CFStringRef udid = api.AMDeviceCopyDeviceIdentifier(device);
    EXPECT_EQ(api.Text(udid), "0123456789abcdef");
    api.CFRelease(udid);

    // An unknown service name is refused with this specific code, even within a valid session.
    AMDServiceConnectionRef unknown = nullptr;
    EXPECT_EQ(api.AMDeviceStartService(device, api.Constant("com.apple.mobilebackup2"), &unknown, nullptr), 0xE800001Au);
    // The device is already connected, paired and in session, so this also checks that repeating
    // those calls in the engine's order succeeds.
    const Attach attach = RunAttach(device);
    EXPECT_EQ(attach.failedStep, "");
    AFCConnectionRef notAfc = nullptr;
    // A notification-proxy connection must not be accepted as a file connection.
    EXPECT_NE(api.AFCConnectionOpen(attach.notificationProxy, 0, &notAfc), 0u);

    // Once the session stops, services can no longer start, even on the still-connected device.
    EXPECT_EQ(api.AMDeviceStopSession(device), 0u);
    AMDServiceConnectionRef late = nullptr;
    EXPECT_NE(api.AMDeviceStartService(device, api.Constant("com.apple.afc"), &late, nullptr), 0u);
    EXPECT_EQ(api.AMDeviceDisconnect(device), 0u);

    // Every value copied above was released, so any leaked CoreFoundation object shows up as a
    // nonzero count.
    EXPECT_EQ(api.StandInCFLiveObjectCount(), 0);
}

// `entry` is the result key written to the device folder ("" for none), `code` is the code it
// forces, and `failedStep` is the `RunAttach` label expected to report it.
struct ResultCase {
    const char* entry;
    uint32_t code;
    const char* failedStep;
};

// Google Test uses this to print a case in failure messages, for example "AMDevicePair" ->
// 3758096486.
void PrintTo(const ResultCase& c, std::ostream* out)
{
    *out << '"' << c.entry << "\" -> " << c.code;
}

class ResultsTest : public DeviceTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultsTest, AResultsEntryMakesItsCallAnswerThatCode)
{
    const ResultCase& c = GetParam();
    DeviceFolderBuilder builder(install, "phone");
    builder.Set("UDID", plist_new_string("udid-results")).Set("Paired", plist_new_bool(0));
    // With an empty entry, nothing is written, and the case expects a full attach with code 0.
    if (*c.entry != '\0')
        builder.Result(c.entry, c.code);
    // The device starts unpaired, so the pair step really calls `AMDevicePair` and its entry can
    // take effect.
    const AMDeviceRef device = PlugIn(builder);

    const Attach attach = RunAttach(device);
    EXPECT_EQ(attach.failedStep, c.failedStep);
    EXPECT_EQ(attach.code, c.code);
}

// The bare "AMDeviceStartService" entry matches every service start. The first one in `RunAttach`
// is the file service, so that step is the one that fails.
INSTANTIATE_TEST_SUITE_P(
    Calls, ResultsTest,
    ::testing::Values(ResultCase{"", 0, ""},
                      ResultCase{"AMDeviceConnect", 0xE8000065, "AMDeviceConnect"},
                      ResultCase{"AMDevicePair", 0xE8000066, "AMDevicePair"},
                      ResultCase{"AMDeviceStartSession", 0xE800001C, "AMDeviceStartSession"},
                      ResultCase{"AMDeviceStartService:com.apple.afc", 0xE800001A,
                                 "AMDeviceStartService:com.apple.afc"},
                      ResultCase{"AMDeviceStartService", 0xE800001A, "AMDeviceStartService:com.apple.afc"},
                      ResultCase{"AMDeviceStartService:com.apple.mobile.notification_proxy", 0xE8000065,
                                 "AMDeviceStartService:com.apple.mobile.notification_proxy"},
                      ResultCase{"AMDObserveNotification", 5, "AMDObserveNotification"},
                      ResultCase{"AMDListenForNotifications", 6, "AMDListenForNotifications"}),
    [](const ::testing::TestParamInfo<ResultCase>& param) {
        // Test names may only contain letters, digits and underscores. For example,
        // "AMDeviceStartService:com.apple.afc" becomes "AMDeviceStartService_com_apple_afc".
        std::string name = *param.param.entry != '\0' ? param.param.entry : "NoEntry";
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

}  // namespace
