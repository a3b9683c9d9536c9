/*
 * Wraps a new AppleDevice that gets the given product version and a device identifier and serial
 * number, each generated when not given. Its backup folder is the backup root joined with the
 * identifier. The destructor removes that folder and the device's temporary folder, then releases
 * the device.
 */
#include "tests/Corvane/Operation/Scan/ProgramFolderDevice.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Operation/Scan/WorkFolders.h"

namespace Corvane::ScanTests {

namespace {

// The process id keeps parallel test processes apart, and the atomic counter keeps calls within
// one process apart. For example, process 4242 gets "scan-test-4242-0", then "scan-test-4242-1".
std::string UniqueName(const char* prefix)
{
    static std::atomic<int> counter{0};
    return prefix + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

} // namespace

ProgramFolderDevice::ProgramFolderDevice(const CVersion& version, std::string udid, std::string serialNumber)
    : device_(new AppleDevice(nullptr)), udid_(udid.empty() ? UniqueName("scan-test-") : std::move(udid))
{
    device_->info.infos["Device UUID"] = Utf8ToWide(udid_);
    device_->info.infos["SerialNumber"] = Utf8ToWide(serialNumber.empty() ? UniqueName("SCAN") : serialNumber);
    device_->info.productVersion = version;
}

ProgramFolderDevice::~ProgramFolderDevice()
{
    // The error_code overloads keep a missing folder, or a removal that fails, from throwing out
    // of the destructor.
    std::error_code error;
    std::filesystem::remove_all(BackupDir(), error);
    std::filesystem::remove_all(ToSystemPath(GetDeviceTempDir(*device_)), error);
    // Released last, because GetDeviceTempDir above still reads the device.
    device_->Release();
}

std::filesystem::path ProgramFolderDevice::BackupRoot() const
{
    return ToSystemPath(GetBackupRootDir());
}

std::filesystem::path ProgramFolderDevice::BackupDir() const
{
    return BackupRoot() / udid_;
}

} // namespace Corvane::ScanTests
