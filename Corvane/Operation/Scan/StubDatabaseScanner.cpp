#include "Corvane/Operation/Scan/StubDatabaseScanner.h"

#include <utility>

namespace Corvane {

StubDatabaseScanner::StubDatabaseScanner(RI_CLASS scannerClass, std::u16string fileId)
    : ScannerBase(scannerClass), databaseFileId(std::move(fileId))
{
}

bool StubDatabaseScanner::Scan(Flags_32Bits scanFlags, MobileDevice* device)
{
    ScannerBase::Scan(scanFlags, device);
    // Nothing is read from the database yet, whether it opened or not.
    OpenBackupDatabase(databaseFileId);
    return false;
}

} // namespace Corvane
