// Manifest.mbdb, the manifest of older backups, as the backup reader parses it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Corvane/Operation/Apple/Backup/MbdbParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<Corvane::ManifestEntry> entries;
    Corvane::ParseMbdb(std::string_view(reinterpret_cast<const char*>(data), size), entries);
    return 0;
}
