#pragma once
// Turns one row of the photo library's query into a photo record.
#include <memory>

#include "Corvane/Operation/Scan/Records/Flags_32Bits.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"

namespace SQLite {
class Statement;
}

namespace Corvane {

// The record of the row the statement stands on, its files not yet located; null for a row
// without a folder or a file name. The scan flags say whether the trashed state was queried and
// whether device paths lie on a mounted file system. Throws what the column getters throw.
std::unique_ptr<RI_Photo> MakeLibraryRecord(SQLite::Statement& row, Flags_32Bits scanFlags);

} // namespace Corvane
