#include <gtest/gtest.h>

#include <filesystem>

#include "tests/PlatformStandIns/MobileDevice/AppleLibraries.h"
#include "tests/Support/SimInstall.h"

namespace fs = std::filesystem;

namespace {

TEST(SimInstallTest, RegistryNamesTheInstallFoldersTheLibrariesAndAMusicFolder)
{
    // A quote and a backslash in the folder name must survive the registry's escaping.
    const SimInstall install("sim \"install\" \\ here");
    // The registry is read back from the file the install wrote, so escaping errors would show up
    // as missing or wrong values.
    const RegistryFile& registry = install.Registry();
    EXPECT_TRUE(registry.HasHeader());
    for (const char* key : {SimInstall::kMobileDeviceKey, SimInstall::kAppSupportKey, SimInstall::kITunesKey}) {
        const std::string folder = install.InstallDir(key);
        // Each folder must be non-empty, end in '/' and start with the install root (`rfind` at
        // position 0 is a prefix test). The file checks below append names directly and rely on
        // that trailing slash.
        ASSERT_FALSE(folder.empty()) << key;
        EXPECT_EQ(folder.back(), '/') << key;
        EXPECT_EQ(folder.rfind(install.Root().string(), 0), 0u) << folder;
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    EXPECT_TRUE(registry.Value(SimInstall::kITunesKey, "Version").has_value());
    EXPECT_TRUE(fs::is_regular_file(install.InstallDir(SimInstall::kAppSupportKey) + "CoreFoundation.dll"));
    EXPECT_TRUE(fs::is_regular_file(install.InstallDir(SimInstall::kMobileDeviceKey) + "iTunesMobileDevice.dll"));
    EXPECT_TRUE(fs::is_regular_file(install.InstallDir(SimInstall::kMobileDeviceKey) + "AirTrafficHost.dll"));
    EXPECT_TRUE(fs::is_regular_file(install.InstallDir(SimInstall::kMobileDeviceKey) + "AppleMobileBackup.exe"));
    // A new install has no devices, so device tests start from a known-empty folder.
    EXPECT_TRUE(fs::is_empty(install.DevicesFolder()));

    // The music folder is the documents folder with its first "Documents" replaced.
    std::string music = registry.Value(SimInstall::kShellFoldersKey, "Personal").value_or("");
    // The documents folder must exist before its derived music folder is checked.
    ASSERT_TRUE(fs::is_directory(music)) << music;
    // The 9 replaced characters are "Documents"; for example, "root/user/Documents" becomes
    // "root/user/Music/iTunes".
    music.replace(music.find("Documents"), 9, "Music/iTunes");
    EXPECT_TRUE(fs::is_directory(music)) << music;
}

TEST(SimInstallTest, EveryNameTheEngineBindsResolves)
{
    using Library = AppleLibraries::Library;
    static const char* const kMobileDevice[] = {
        "AFCFileRefOpen", "AMDeviceEnterVozerado", "AMRestorableDeviceCopyDefaultRestoreOptions",
        "AMRestorableDeviceRestore", "AMRestorePerformVozeradoModeRestore", "AMRestoreModeDeviceGetTypeID",
        "AMVozeradoModeDeviceGetTypeID", "AMDFUModeDeviceGetTypeID", "AMRestorableDeviceCopyRestoreModeDevice",
        "AMRestorableDeviceCopyVozeradoModeDevice", "AMRestorableDeviceCopyDFUModeDevice",
        "AMRestorableDeviceGetProductType", "AMRestorableDeviceGetState", "AMRestorableDeviceGetECID",
        "AMRestorableDeviceRegisterForNotifications", "AMVozeradoModeDeviceSetAutoBoot",
        "AMVozeradoModeDeviceReboot", "AMDeviceStartHouseArrestService", "AFCDirectoryCreate",
        "AFCFileRefSetFileSize", "AFCFileRefTell", "AFCFileRefSeek", "AFCFlushData", "AFCFileRefWrite",
        "AFCFileRefRead", "AFCFileRefClose", "AFCFileInfoOpen", "AFCFileRefUnlock", "AFCFileRefLock",
        "AFCRenamePath", "AFCRemovePath", "AMSBeginSync", "AMDeviceLookupApplications", "AMDPostNotification",
        "AMDeviceCopyValue", "AMDListenForNotifications", "AMDObserveNotification", "AMDeviceUninstallApplication",
        "AMDeviceInstallApplication", "AMDeviceRemoveApplicationArchive", "AMDeviceArchiveApplication",
        "AFCConnectionSetSecureContext", "AMDeviceSetWirelessBuddyFlags", "AMDeviceGetWirelessBuddyFlags",
        "AFCConnectionClose", "AFCConnectionOpen", "AMDServiceConnectionGetSecureIOContext",
        "AMDServiceConnectionCreate", "AMDServiceConnectionGetSocket", "AMDeviceSecureStartService",
        "AMDeviceStartService", "AFCDirectoryClose", "AFCDirectoryRead", "AMDServiceConnectionReceive",
        "AMDServiceConnectionSend", "AMSCancelBackupRestore", "AMDServiceConnectionInvalidate", "AFCDirectoryOpen",
        "AMDeviceGetConnectionID", "AMDeviceStopSession", "AMDeviceStartSession", "AMDeviceValidatePairing",
        "AMDevicePair", "AMDeviceIsPaired", "AMDeviceDisconnect", "AMDeviceCopyDeviceIdentifier", "AMDeviceConnect",
        "AMRestoreUnregisterForDeviceNotifications", "AMRestoreRegisterForDeviceNotifications",
        "AMDeviceNotificationUnsubscribe", "AMDeviceNotificationSubscribe", "AFCKeyValueClose", "AFCKeyValueRead",
        "AMSInitialize", "AMDeviceGetInterfaceType", "AFCDeviceInfoOpen"};
    static const char* const kCoreFoundation[] = {
        "CFStringGetMaximumSizeForEncoding", "CFDictionaryContainsKey", "CFArrayGetCount", "CFArrayGetValueAtIndex",
        "CFNumberCreate", "CFDictionaryAddValue", "CFArrayAppendValue", "CFArrayCreateMutable",
        "CFDictionaryGetValue", "CFDictionarySetValue", "CFDictionaryCreateMutable", "CFNumberGetValue", "CFRelease",
        "CFRetain", "__CFStringMakeConstantString", "CFDataGetBytePtr", "CFDataGetLength",
        "CFPropertyListCreateFromXMLData", "CFPropertyListCreateXMLData", "CFDictionaryCreate", "CFBooleanGetValue",
        "CFStringCreateWithCString", "CFStringGetSystemEncoding", "CFStringGetCString", "CFStringGetCharactersPtr",
        "CFStringGetCharacterAtIndex", "CFStringGetLength", "CFPropertyListCreateData",
        "CFPropertyListCreateWithData", "CFDataCreateWithBytesNoCopy", "CFDataCreate"};
    static const char* const kAirTrafficHost[] = {
        "ATHostConnectionSendMessage", "ATCFMessageCreate", "ATHostConnectionGetCurrentSessionNumber",
        "ATHostConnectionSendPing", "ATHostConnectionSendSyncFailed", "ATCFMessageGetParam",
        "ATHostConnectionInvalidate", "ATHostConnectionRelease", "ATHostConnectionSendFileError",
        "ATHostConnectionSendAssetCompleted", "ATHostConnectionSendSyncRequest", "ATHostConnectionSendFileProgress",
        "ATHostConnectionSendMetadataSyncFinished", "ATHostConnectionGetGrappaSessionId", "ATCFMessageGetName",
        "ATHostConnectionReadMessage", "ATHostConnectionSendHostInfo", "ATHostConnectionRetain",
        "ATHostConnectionSendPowerAssertion", "ATHostConnectionCreateWithLibrary"};
    // The lists are fixed at compile time, so adding or removing a name means updating this total
    // as well.
    static_assert(std::size(kMobileDevice) + std::size(kCoreFoundation) + std::size(kAirTrafficHost) == 127);

    const SimInstall install;
    const AppleLibraries libraries(install);
    // Each name is looked up in the library the engine loads it from, and a miss reports the name.
    for (const char* name : kMobileDevice)
        EXPECT_NE(libraries.Symbol(Library::MobileDevice, name), nullptr) << name;
    for (const char* name : kCoreFoundation)
        EXPECT_NE(libraries.Symbol(Library::CoreFoundation, name), nullptr) << name;
    for (const char* name : kAirTrafficHost)
        EXPECT_NE(libraries.Symbol(Library::AirTrafficHost, name), nullptr) << name;

    // A name the engine binds but never calls fails instead of doing anything.
    const auto sendPing = libraries.Function<uint32_t (*)()>(Library::AirTrafficHost, "ATHostConnectionSendPing");
    EXPECT_NE(sendPing(), 0u);
}

}  // namespace
