#pragma once
// A scanner for a record class that is not read yet: it opens its database from the backup, as
// the class's real scanner will, and reports failure, so that the class yields no records.
#include <string>

#include "Corvane/Operation/Scan/ScannerBase.h"

namespace Corvane {

class StubDatabaseScanner : public ScannerBase {
public:
    // The backup file identifier of the class's database (40 lower-case hexadecimal digits).
    const std::u16string databaseFileId;

    bool Scan(Flags_32Bits scanFlags, MobileDevice* device) override;

protected:
    StubDatabaseScanner(RI_CLASS scannerClass, std::u16string fileId);
};

} // namespace Corvane
