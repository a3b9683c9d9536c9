/*
 * Builds the sample device under the test's identity, moves it into the simulated installation and
 * waits for the library to announce it; the destructor undoes that work. Plug points
 * CORVANE_REGISTRY at the installation's registry file, copies the sample device into scratch,
 * rewrites its device.plist there, and only then renames it into the devices folder, so that
 * folder only ever holds a finished device. WriteIdentity's ASSERTs only return from it, which is
 * why its call is wrapped in ASSERT_NO_FATAL_FAILURE.
 */
#include "tests/Support/PluggedSampleDevice.h"

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleDllApis.h"
#include "Corvane/Operation/Scan/WorkFolders.h"
#include "PlatformStandIns/BackupWriter/PlistHandle.h"
#include "tests/Support/SampleDeviceCopy.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <system_error>

namespace Corvane {

namespace {

namespace fs = std::filesystem;

// The UDID is always replaced. A serial number is set in the dictionary under "Values" with the
// empty key only when one is given. A refused service gets a "Results" entry keyed
// "AMDeviceStartService:" followed by its name. The plist is then written back as XML.
void WriteIdentity(const fs::path& path, const PluggedSampleDevice::Identity& identity)
{
    const Corvane::PlistOwner device = StandIn::ReadPlistFile(path);
    ASSERT_TRUE(device);
    const plist_t root = device.get();
    plist_dict_set_item(root, "UDID", plist_new_string(identity.udid.c_str()));
    if (!identity.serialNumber.empty()) {
        plist_t general = plist_dict_get_item(plist_dict_get_item(root, "Values"), "");
        plist_dict_set_item(general, "SerialNumber", plist_new_string(identity.serialNumber.c_str()));
    }
    if (!identity.refusedService.empty()) {
        plist_dict_set_item(plist_dict_get_item(root, "Results"), ("AMDeviceStartService:" + identity.refusedService).c_str(),
                            plist_new_uint(0xE800001Au));
    }
    ASSERT_TRUE(StandIn::WritePlistXml(path, root));
}

} // namespace

void PluggedSampleDevice::Plug(const Identity& identity)
{
    // Set before any step that can fail, so the destructor still removes this UDID's backup
    // folder.
    udid_ = identity.udid;
    ASSERT_EQ(setenv("CORVANE_REGISTRY", (install_.Root() / "registry.reg").c_str(), 1), 0);
    const fs::path staging = install_.Scratch() / "sample";
    CopySampleDevice(staging);
    ASSERT_NO_FATAL_FAILURE(WriteIdentity(staging / "device.plist", identity));
    deviceDir_ = install_.DevicesFolder() / "sample";
    fs::rename(staging, deviceDir_);

    ASSERT_TRUE(LoadAppleDllApis());
    // arrivals_ is the callback's context; the subscription is kept so the destructor can end it.
    ASSERT_EQ(AppleApi.AMDeviceNotificationSubscribe(&FirstArrival::Callback, 0, 0, &arrivals_, &subscription_), 0);
    amDevice_ = arrivals_.Wait();
    ASSERT_NE(amDevice_, nullptr);
}

PluggedSampleDevice::~PluggedSampleDevice()
{
    if (subscription_ != nullptr) {
        AppleApi.AMDeviceNotificationUnsubscribe(subscription_);
    }
    UnloadAppleDllApis();
    if (!udid_.empty()) {
        std::error_code error;
        // The backup folder is named by the UDID; errors are ignored.
        fs::remove_all(fs::path(ToSystemPath(GetBackupRootDir())) / udid_, error);
    }
}

} // namespace Corvane
