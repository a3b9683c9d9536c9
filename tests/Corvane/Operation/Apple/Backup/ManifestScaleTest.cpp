// A manifest of a full device lists hundreds of thousands of files; opening one must give every
// stored file. How long it takes is scan-benchmark's to measure; per-entry work that grows with
// the number of entries or of stored files (probing the disk per entry, searching the listing
// per entry) would still show up here as minutes.
#include <gtest/gtest.h>

#include <string>

#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Apple/Backup/MbdbParser.h"
#include "tests/Corvane/Operation/Apple/Backup/BackupFolder.h"
#include "tests/Corvane/Operation/Apple/Backup/CoreFoundationStandIn.h"
#include "tests/Corvane/Operation/Apple/Backup/ManifestDbFile.h"
#include "tests/Corvane/Operation/Apple/Backup/MbdbBytes.h"

using namespace Corvane;

namespace {

constexpr int kEntries = 200'000;
// Every tenth entry has its stored file.
constexpr int kStoredEvery = 10;

std::string Path(int index) { return "Media/DCIM/" + std::to_string(index / 1000) + "/IMG_" + std::to_string(index) + ".JPG"; }

std::string LowerFileId(int index) { return StoredFileName("CameraRollDomain", Path(index)); }

} // namespace

TEST(ManifestScale, ManifestDbOf200000RowsOpens)
{
    CoreFoundationStandIn coreFoundation;
    BackupFolder folder;
    {
        ManifestDbFile file(folder.Path() / "Manifest.db");
        file.BeginBulk();
        const std::string archive = FileRecordArchive({{"Size", 1234}, {"Mode", 0x81A4}});
        for (int index = 0; index < kEntries; ++index) {
            const std::string id = LowerFileId(index);
            file.AddRow(id, "CameraRollDomain", Path(index), archive);
            if (index % kStoredEvery == 0)
                folder.Write(InSubFolder(id));
        }
        file.EndBulk();
    }
    BackupManifest manifest;
    CVersion ios14;
    ios14.major = 14;
    EXPECT_TRUE(manifest.Open(ios14, folder.Dir()));
    EXPECT_EQ(manifest.entries.size(), static_cast<std::size_t>(kEntries / kStoredEvery));
    EXPECT_EQ(manifest.entries.back().size, 1234u);
}

TEST(ManifestScale, ManifestMbdbOf200000RecordsOpens)
{
    BackupFolder folder;
    MbdbBytes bytes;
    bytes.Header();
    for (int index = 0; index < kEntries; ++index) {
        bytes.Record("CameraRollDomain", Path(index), 1234);
        if (index % kStoredEvery == 0)
            folder.Write(LowerFileId(index));
    }
    folder.Write("Manifest.mbdb", bytes.Bytes());
    BackupManifest manifest;
    CVersion ios9;
    ios9.major = 9;
    EXPECT_TRUE(manifest.Open(ios9, folder.Dir()));
    EXPECT_EQ(manifest.entries.size(), static_cast<std::size_t>(kEntries / kStoredEvery));
}
