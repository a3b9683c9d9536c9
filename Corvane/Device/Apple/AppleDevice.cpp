#include "Corvane/Device/Apple/AppleDevice.h"

#include "Corvane/Device/Apple/AppleCodes.h"
#include "Corvane/Device/Apple/LockdownSession.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Scan/WorkFolders.h"

#include <algorithm>

namespace Corvane {

namespace {

constexpr std::int32_t kInterfaceUsb = 1;

// The UDID names a folder below the backup root; anything but a plain identifier could lead
// outside it, so such a device counts as having no backup.
bool IsPlainIdentifier(const std::u16string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
    });
}

} // namespace

AppleDevice::AppleDevice(AMDeviceRef device) : amDevice(device), afc(amDevice, state) {}

AppleDevice::~AppleDevice() = default;

AMDeviceRef AppleDevice::GetAMDevice() const
{
    return amDevice;
}

DEVICE_STATE AppleDevice::GetState() const
{
    return state;
}

AFCFileSystem& AppleDevice::GetFileSystem()
{
    return afc;
}

bool AppleDevice::Attach(MobileDeviceManager* manager)
{
    pManager = manager;
    state = DS_CONNECTING;
    interfaceType = AppleApi.AMDeviceGetInterfaceType(amDevice);
    if (interfaceType != kInterfaceUsb) {
        state = DS_FAILED;
        return false;
    }
    const AppleCode code = Setup();
    state = DeviceStateFromSetupCode(code);
    return code == 0;
}

AppleCode AppleDevice::Setup()
{
    AppleCode code = StartServices();
    if (code != 0)
        return code;
    code = AppleApi.AMDObserveNotification(
        notifyProxyConn, AppleApi.CFStringMakeConstantString("com.apple.itunes-client.syncCancelRequest"));
    if (code != 0)
        return code;
    return AppleApi.AMDListenForNotifications(notifyProxyConn, OnProxyNotification, nullptr);
}

AppleCode AppleDevice::StartServices()
{
    LockdownSession session(amDevice);
    AppleCode code = session.Open();
    if (code != 0)
        return code;
    code = afc.Open();
    if (code != 0)
        return code;
    info.Collect(amDevice);
    AppleApi.AMSInitialize();
    return AppleApi.AMDeviceStartService(amDevice,
                                         AppleApi.CFStringMakeConstantString("com.apple.mobile.notification_proxy"),
                                         &notifyProxyConn, nullptr);
}

BackupManifest* AppleDevice::GetBackupManifest(const std::atomic<bool>* stop)
{
    const std::u16string udid = info.QueryInfo(kDeviceUuidKey);
    if (!IsPlainIdentifier(udid)) {
        pBackup.reset();
        return nullptr;
    }
    const std::u16string folder = GetBackupRootDir() + udid + u"/";
    // The stamp is taken before reading, so a backup written during the read is read again.
    const BackupFilesStamp stamp = BackupFilesStamp::Of(folder);
    if (pBackup && stamp == backupStamp)
        return pBackup.get();
    pBackup = std::make_unique<BackupManifest>();
    if (!pBackup->Open(info.productVersion, folder, stop)) {
        pBackup.reset();
        return nullptr;
    }
    backupStamp = stamp;
    return pBackup.get();
}

void OnProxyNotification(CFStringRef /*name*/, void* /*context*/)
{
    // The only notification observed is the sync-cancel request, and nothing here syncs.
}

} // namespace Corvane
