/*
 * Builds a backup's three descriptive property lists from one BackupDescription and saves each one
 * as XML into the backup folder. MakeInfo, MakeManifest and MakeStatus each build a fresh
 * dictionary held by a PlistOwner. Save writes it and turns a failed write into a BackupWriteError
 * with BackupUnwritable. The hasManifestDb flag picks the version strings of Manifest.plist and
 * Status.plist, and all three dates come from backup.date.
 */
#include "PlatformStandIns/BackupWriter/BackupPlistWriter.h"

#include "PlatformStandIns/BackupWriter/BackupWriteResult.h"
#include "PlatformStandIns/BackupWriter/NameBasedUuid.h"
#include "PlatformStandIns/BackupWriter/PlistHandle.h"

#include <algorithm>
#include <cctype>

namespace StandIn {

namespace {

// Property-list dates count from 2001-01-01 00:00:00 UTC.
constexpr std::int64_t kPlistEpochOffset = 978307200;

Corvane::PlistOwner MakeDate(std::chrono::system_clock::time_point date)
{
    // Unix seconds are shifted to the 2001 epoch: 978307200 becomes 0, and one hour after that
    // gives 3600.
    const auto unixSeconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    return Corvane::PlistOwner(plist_new_date(static_cast<std::int32_t>(unixSeconds - kPlistEpochOffset), 0));
}

void SetBool(plist_t dict, const char* key, bool value)
{
    SetItem(dict, key, Corvane::PlistOwner(plist_new_bool(value ? 1 : 0)));
}

void Save(const std::filesystem::path& path, const Corvane::PlistOwner& root)
{
    if (!WritePlistXml(path, root.get())) {
        throw BackupWriteError(BackupWriteStatus::BackupUnwritable, "cannot write " + path.string());
    }
}

std::string Upper(std::string text)
{
    // Casting each byte to unsigned char first keeps std::toupper defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

Corvane::PlistOwner MakeInfo(const BackupDescription& backup)
{
    const auto& device = backup.identity;
    Corvane::PlistOwner info(plist_new_dict());
    plist_t dict = info.get();
    SetString(dict, "Build Version", device.buildVersion);
    SetString(dict, "Device Name", device.deviceName);
    SetString(dict, "Display Name", device.deviceName);
    SetItem(dict, "Last Backup Date", MakeDate(backup.date));
    SetString(dict, "Product Type", device.productType);
    SetString(dict, "Product Version", backup.productVersion);
    SetString(dict, "Serial Number", device.serialNumber);
    SetString(dict, "Target Identifier", device.udid);
    SetString(dict, "Target Type", "Device");
    // Target Identifier keeps the UDID as it was read, while Unique Identifier is its upper-case
    // form, e.g. "abc-12f" becomes "ABC-12F".
    SetString(dict, "Unique Identifier", Upper(device.udid));
    return info;
}

Corvane::PlistOwner MakeManifest(const BackupDescription& backup)
{
    const auto& device = backup.identity;
    // The Lockdown sub-dictionary repeats the device values under their lockdown key names, with
    // the same productVersion that Info.plist carries.
    Corvane::PlistOwner lockdown(plist_new_dict());
    SetString(lockdown.get(), "BuildVersion", device.buildVersion);
    SetString(lockdown.get(), "DeviceName", device.deviceName);
    SetString(lockdown.get(), "ProductType", device.productType);
    SetString(lockdown.get(), "ProductVersion", backup.productVersion);
    SetString(lockdown.get(), "SerialNumber", device.serialNumber);
    SetString(lockdown.get(), "UniqueDeviceID", device.udid);

    Corvane::PlistOwner manifest(plist_new_dict());
    plist_t dict = manifest.get();
    SetItem(dict, "Applications", Corvane::PlistOwner(plist_new_dict()));
    SetItem(dict, "Date", MakeDate(backup.date));
    SetBool(dict, "IsEncrypted", false);
    SetItem(dict, "Lockdown", std::move(lockdown));
    SetString(dict, "Version", backup.hasManifestDb ? "10.0" : "9.1");
    SetBool(dict, "WasPasscodeSet", false);
    return manifest;
}

Corvane::PlistOwner MakeStatus(const BackupDescription& backup)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(backup.date.time_since_epoch()).count();
    Corvane::PlistOwner status(plist_new_dict());
    plist_t dict = status.get();
    SetString(dict, "BackupState", "new");
    SetItem(dict, "Date", MakeDate(backup.date));
    SetBool(dict, "IsFullBackup", true);
    SetString(dict, "SnapshotState", "finished");
    // The UUID comes from the UDID and the backup's Unix seconds, so the same device written in
    // the same second gets the same UUID: UDID "abc" at 1600000000 gives the name
    // "abc-1600000000".
    SetString(dict, "UUID", NameBasedUuid(backup.identity.udid + "-" + std::to_string(seconds)));
    SetString(dict, "Version", backup.hasManifestDb ? "3.3" : "2.4");
    return status;
}

} // namespace

void WriteBackupPlists(const std::filesystem::path& backupDir, const BackupDescription& backup)
{
    Save(backupDir / "Info.plist", MakeInfo(backup));
    Save(backupDir / "Manifest.plist", MakeManifest(backup));
    Save(backupDir / "Status.plist", MakeStatus(backup));
}

} // namespace StandIn
