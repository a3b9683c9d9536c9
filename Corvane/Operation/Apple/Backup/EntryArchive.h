#pragma once
// The archived file record of a Manifest.db row (an NSKeyedArchiver property list, as XML text).
#include <cstddef>

#include "Corvane/Operation/Apple/Backup/ManifestEntry.h"

namespace Corvane {

// Copies the file's metadata ("Size", "Mode", "InodeNumber", times, ids, "ProtectionClass") from
// every dictionary of the archive's "$objects" array into the entry; a later dictionary overrides
// an earlier one. Anything that is not in that shape (no XML, no dictionary root, no "$objects"
// array, a key of another type) is passed over and leaves the fields as they are.
void ReadEntryArchive(ManifestEntry& entry, const char* xml, std::size_t count);

} // namespace Corvane
