#pragma once
// One file of a device backup, as its manifest describes it.
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {

// A Manifest.mbdb value that may hold binary bytes: kept as read when it is plain text, else as
// upper-case hexadecimal digits.
struct ManifestBlob {
    std::uint32_t isHex = 0;
    std::string value;
};

struct ManifestProperty {
    std::string name;
    ManifestBlob value;
};

struct ManifestEntry {
    std::string domain;        // UTF-8
    std::string relativePath;  // UTF-8
    std::string linkTarget;
    ManifestBlob dataHash;
    ManifestBlob encryptionKey;
    std::uint16_t mode = 0;
    std::uint32_t inodeHigh = 0;
    std::uint32_t inodeNumber = 0;
    std::uint32_t userId = 0;
    std::uint32_t groupId = 0;
    // Times as the manifest gives them, not converted.
    std::uint32_t lastModified = 0;
    std::uint32_t lastStatusChange = 0;
    std::uint32_t birth = 0;
    std::uint64_t size = 0;
    std::uint8_t protectionClass = 0;
    std::uint8_t propertyCount = 0;
    std::vector<ManifestProperty> properties;
    std::u16string fileId;     // the identifier the backup stores the file under
    std::u16string localPath;  // where that stored file lies, once resolved
    std::u16string fileName;   // last component of relativePath, once resolved
};

} // namespace Corvane
