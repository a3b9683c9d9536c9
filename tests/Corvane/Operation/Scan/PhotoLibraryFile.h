#pragma once
// A Photos.sqlite made by a test: the two tables the photo scanner reads, in the shape of a real
// library, with the rows the test gives.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::ScanTests {

struct LibraryRow {
    std::optional<std::string> directory = "DCIM/100APPLE";
    std::optional<std::string> fileName = "IMG_0001.JPG";
    int savedAssetType = 3;
    int kind = 0;  // 1: video
    int trashedState = 0;
    std::optional<int> width = 4032;
    std::optional<int> height = 3024;
    double created = 600000000.75;
    double modified = 600000100.25;
    std::optional<std::string> uuid = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
    bool uuidAsBlob = false;
    std::optional<int> originalFileSize = 2500000;  // nothing: no attributes row
};

struct LibraryShape {
    bool trashedStateColumn = true;
    bool attributesTable = true;
    bool tableNamesInCapitals = true;  // as Core Data stores them
};

void WritePhotoLibrary(const std::filesystem::path& file, const std::vector<LibraryRow>& rows,
                       const LibraryShape& shape = {});

} // namespace Corvane::ScanTests
