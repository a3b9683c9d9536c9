/*
 * Implements the start every scanner shares and the opening of a backup database. Scan must run
 * first, because OpenBackupDatabase needs the backup it looks up.
 */
#include "Corvane/Operation/Scan/ScannerBase.h"

#include <SQLiteCpp/Database.h>

#include "Corvane/Common/SqliteAccess.h"
#include "Corvane/Device/Apple/MobileDevice.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"

namespace Corvane {

ScannerBase::ScannerBase(RI_CLASS scannerClass) : riClass(scannerClass) {}

ScannerBase::~ScannerBase() = default;

bool ScannerBase::Scan(Flags_32Bits scanFlags, MobileDevice* device)
{
    stop = false;
    deviceLost = false;
    flags = scanFlags;
    pDevice = device;
    pBackup = device->GetBackupManifest(&stop);
    return true;
}

bool ScannerBase::OpenBackupDatabase(const std::u16string& fileId)
{
    if (pBackup == nullptr) {
        return false;
    }
    // Any earlier copy is released before the new open, even when that open fails.
    pDatabase.reset();
    return OpenDatabaseInMemory(pDatabase, pBackup->backupDir + fileId);
}

} // namespace Corvane
