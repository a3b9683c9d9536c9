#pragma once
// The "file" column of a Manifest.db row: the file's record as an NSKeyedArchiver property list.
#include <string_view>

#include "Corvane/Operation/Apple/Backup/ManifestEntry.h"

namespace Corvane {

// Copies the file's metadata from the record into the entry, with the same outcome as turning the
// record into XML through CoreFoundation and reading that with ReadEntryArchive. A binary record
// (what devices write) is read in place, in time and memory in proportion to its bytes; any other
// record takes the XML road once IsBoundedXmlPlist has found it within the bounds that keep that
// road in proportion too. A record that cannot be read whole, or is refused by the bounds, leaves
// the fields as they are.
void ReadEntryRecord(ManifestEntry& entry, std::string_view record);

} // namespace Corvane
