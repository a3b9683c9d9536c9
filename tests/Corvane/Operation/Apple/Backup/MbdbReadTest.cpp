/*
 * Checks Manifest.mbdb reading at two levels: ParseMbdb on bytes built in memory, and
 * BackupManifest::ReadMbdb on a file written into a BackupFolder. Each test writes exactly the
 * bytes it expects the reader to see, so a failure points at one rule of the format.
 */
#include <gtest/gtest.h>

#include <string>

#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Apple/Backup/MbdbParser.h"
#include "tests/Corvane/Operation/Apple/Backup/BackupFolder.h"
#include "tests/Corvane/Operation/Apple/Backup/MbdbBytes.h"

using namespace Corvane;

namespace {

// The return value of ParseMbdb tells whether the header was accepted. Entries are returned either
// way, so a test can also check that a refused header yields none.
std::vector<ManifestEntry> Parse(const MbdbBytes& bytes, bool expectHeaderAccepted = true)
{
    std::vector<ManifestEntry> entries;
    EXPECT_EQ(ParseMbdb(bytes.Bytes(), entries), expectHeaderAccepted);
    return entries;
}

// Twenty raw bytes, not all of them printable; the blob test shows that a blob of them is read as
// 40 upper-case hex digits.
const std::string kTwentyByteHash("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\xAB\xCD\xEF\x10\x20\x30\x40\x50\x60\xFF", 20);

} // namespace

TEST(MbdbRead, ReadsEveryFieldOfARecordFromAFile)
{
    MbdbBytes bytes;
    // A record is five length-prefixed strings (domain, path, link target, data hash, encryption
    // key), then Mode (U16), two inode words, user, group, three times (U32 each), size (U64),
    // protection class and property count (U8), then that many name/value pairs.
    bytes.Header()
        .String("CameraRollDomain").String("Media/DCIM/100APPLE/IMG_0001.JPG").String("../link")
        .String(kTwentyByteHash).String("")
        .U16(0x81A4).U32(0x01020304).U32(0x0A0B0C0D).U32(501).U32(20)
        .U32(1'600'000'000).U32(1'600'000'100).U32(1'500'000'000)
        .U64(0x1'0000'0002).U8(3).U8(2)
        .String("com.apple.assetsd.UUID").String("ABCD-1234")
        .String("com.apple.name").String("caf\xC3\xA9");
    BackupFolder folder;
    folder.Write("Manifest.mbdb", bytes.Bytes());

    BackupManifest manifest;
    ASSERT_TRUE(manifest.ReadMbdb(folder.Dir() + u"Manifest.mbdb"));
    ASSERT_EQ(manifest.entries.size(), 1u);
    const ManifestEntry& entry = manifest.entries[0];
    EXPECT_EQ(entry.domain, "CameraRollDomain");
    EXPECT_EQ(entry.relativePath, "Media/DCIM/100APPLE/IMG_0001.JPG");
    EXPECT_EQ(entry.linkTarget, "../link");
    EXPECT_EQ(entry.dataHash.isHex, 1u);
    // Each of the 20 bytes becomes two hex digits, 40 characters in all.
    EXPECT_EQ(entry.dataHash.value, "0102030405060708090AABCDEF102030405060FF");
    EXPECT_EQ(entry.encryptionKey.isHex, 0u);
    // An empty key is read as text with an empty value, not as hex.
    EXPECT_EQ(entry.encryptionKey.value, "");
    EXPECT_EQ(entry.mode, 0x81A4);
    EXPECT_EQ(entry.inodeHigh, 0x01020304u);
    EXPECT_EQ(entry.inodeNumber, 0x0A0B0C0Du);
    EXPECT_EQ(entry.userId, 501u);
    EXPECT_EQ(entry.groupId, 20u);
    EXPECT_EQ(entry.lastModified, 1'600'000'000u);
    EXPECT_EQ(entry.lastStatusChange, 1'600'000'100u);
    EXPECT_EQ(entry.birth, 1'500'000'000u);
    // Size is read as a full 64-bit field; taking only its low 32 bits would give 2.
    EXPECT_EQ(entry.size, 0x1'0000'0002u);
    EXPECT_EQ(entry.protectionClass, 3);
    // The count is the last byte of the fixed fields, and the two name/value pairs that follow are
    // read into properties.
    EXPECT_EQ(entry.propertyCount, 2);
    ASSERT_EQ(entry.properties.size(), 2u);
    EXPECT_EQ(entry.properties[0].name, "com.apple.assetsd.UUID");
    EXPECT_EQ(entry.properties[0].value.isHex, 0u);
    EXPECT_EQ(entry.properties[0].value.value, "ABCD-1234");
    EXPECT_EQ(entry.properties[1].value.isHex, 1u);
    // The é adds two bytes above 0x7F, so the whole value becomes hex: 63 61 66 for "caf", then C3
    // A9.
    EXPECT_EQ(entry.properties[1].value.value, "636166C3A9");
    // ReadMbdb alone leaves localPath unset.
    EXPECT_TRUE(entry.localPath.empty());
}

TEST(MbdbRead, IdentifierIsTheUpperCaseSha1OfDomainDashPath)
{
    EXPECT_EQ(ComputeFileId("CameraRollDomain", "Media/PhotoData/Photos.sqlite"),
              u"12B144C0BD44F2B3DFFD9186D3F9C05B917CEE25");
    MbdbBytes bytes;
    // The second record's path is empty, yet it still gets an identifier and is kept, because its
    // domain is set.
    bytes.Header().Record("CameraRollDomain", "Media/PhotoData/Photos.sqlite").Record("HomeDomain", "");
    const auto entries = Parse(bytes);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].fileId, u"12B144C0BD44F2B3DFFD9186D3F9C05B917CEE25");
    EXPECT_EQ(entries[1].fileId, ComputeFileId("HomeDomain", ""));
}

TEST(MbdbRead, LengthsZeroAndFFFFAreEmptyAndTakeOnlyTheirTwoBytes)
{
    MbdbBytes bytes;
    // Path, link target, hash and key alternate 0xFFFF and 0. Both read as empty and take only
    // their two bytes. If 0xFFFF were taken as a length, the next 65535 bytes would be swallowed
    // and NextDomain would never be read.
    bytes.Header().String("AppDomain").U16(0xFFFF).U16(0).U16(0xFFFF).U16(0);
    // Distinct numbers make any misaligned read show up as a wrong field.
    bytes.U16(0x41ED).U32(0).U32(9).U32(1).U32(2).U32(3).U32(4).U32(5).U64(6).U8(7).U8(0);
    bytes.Record("NextDomain", "next");
    const auto entries = Parse(bytes);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].relativePath, "");
    EXPECT_EQ(entries[0].linkTarget, "");
    EXPECT_EQ(entries[0].dataHash.value, "");
    EXPECT_EQ(entries[0].mode, 0x41ED);
    EXPECT_EQ(entries[0].inodeNumber, 9u);
    EXPECT_EQ(entries[0].size, 6u);
    EXPECT_EQ(entries[0].protectionClass, 7);
    EXPECT_EQ(entries[1].domain, "NextDomain");
    EXPECT_EQ(entries[1].relativePath, "next");
}

TEST(MbdbRead, BlobIsTextOnlyWhenEveryByteIsPrintableAscii)
{
    struct Case {
        std::string bytes;
        std::uint32_t isHex;
        std::string value;
    };
    const Case cases[] = {
        {"plain text ~\x7F", 0, "plain text ~\x7F"},
        {kTwentyByteHash, 1, "0102030405060708090AABCDEF102030405060FF"},
        {"tab\there", 1, "7461620968657265"},
        {"\xC3\xA9t\xC3\xA9", 1, "C3A974C3A9"},
        {std::string(200, '\x80'), 1, [] {
             std::string hex;
             for (int i = 0; i < 200; ++i)
                 hex += "80";
             return hex;
         }()},
    };
    for (const Case& c : cases) {
        MbdbBytes bytes;
        bytes.String(c.bytes);
        // Only the length-prefixed blob is written, with no header, and it is read straight from
        // the stream.
        MbdbStream stream(bytes.Bytes());
        ManifestBlob blob;
        ReadMbdbBlob(stream, blob);
        EXPECT_EQ(blob.isHex, c.isHex) << c.value;
        EXPECT_EQ(blob.value, c.value);
        // The reader must take exactly the two length bytes plus the blob's bytes.
        EXPECT_TRUE(stream.AtEnd());
    }
}

TEST(MbdbRead, EmptyBlobKeepsItsFlagAndEmptiesItsValue)
{
    MbdbBytes bytes;
    bytes.U16(0);
    MbdbStream stream(bytes.Bytes());
    // The blob starts as hex with a value, which shows that an empty read clears the value but
    // leaves isHex as it was.
    ManifestBlob blob{1, "AB"};
    ReadMbdbBlob(stream, blob);
    EXPECT_EQ(blob.isHex, 1u);
    EXPECT_EQ(blob.value, "");
}

TEST(MbdbRead, WrongHeaderGivesFalseAndNoEntries)
{
    // Empty, too short, wrong version byte, wrong letter and upper case are each refused, even
    // though a good record follows.
    const std::string headers[] = {"", "mbd", std::string("mbdb\x04\x00", 6), std::string("mbdx\x05\x00", 6),
                                   std::string("MBDB\x05\x00", 6)};
    for (const std::string& header : headers) {
        MbdbBytes bytes;
        bytes.Raw(header).Record("HomeDomain", "a");
        EXPECT_TRUE(Parse(bytes, false).empty()) << header;
    }
    MbdbBytes headerOnly;
    // A correct header with no records is accepted and yields no entries.
    EXPECT_TRUE(Parse(headerOnly.Header()).empty());
}

TEST(MbdbRead, MissingFileGivesFalse)
{
    BackupFolder folder;
    BackupManifest manifest;
    EXPECT_FALSE(manifest.ReadMbdb(folder.Dir() + u"Manifest.mbdb"));
}

// A file cut inside a record: the record is dropped when the cut comes before the end of its
// Domain, else kept with what was read; reading stops there.
TEST(MbdbRead, FileCutInsideARecord)
{
    MbdbBytes whole;
    whole.Header().Record("FirstDomain", "first", 11);
    // Offsets are recorded while building the record, so cuts can be placed at known fields of the
    // second record.
    const std::size_t secondStart = whole.Bytes().size();
    whole.String("SecondDomain").String("second/path").String("").String(kTwentyByteHash).String("");
    const std::size_t numbersStart = whole.Bytes().size();
    whole.U16(0x81A4).U32(0).U32(5).U32(6).U32(7).U32(8).U32(9).U32(10).U64(12345).U8(4).U8(3);
    const std::size_t propertiesStart = whole.Bytes().size();
    whole.String("first property").String("value");
    whole.String("second property").String("value");
    whole.String("third property").String("value");

    struct Cut {
        std::size_t length;
        std::size_t entries;
        std::size_t properties;
    };
    // Worked offsets: SecondDomain is 2 length bytes plus 12, so +14 ends it; +18 is 2 bytes into
    // "second/path". numbersStart+8 passes Mode (2) and the first inode word (4), landing 2 bytes
    // into the inode number.
    const Cut cuts[] = {
        {secondStart + 1, 1, 0},              // inside the Domain's length
        {secondStart + 6, 1, 0},              // inside the Domain's bytes
        {secondStart + 2 + 12, 1, 0},         // right after the Domain
        {secondStart + 2 + 12 + 4, 2, 0},     // inside the Path
        {numbersStart + 1, 2, 0},             // inside Mode
        {numbersStart + 2 + 4 + 2, 2, 0},     // inside the inode number
        {propertiesStart + 5, 2, 1},          // inside the first property's name
        {whole.Bytes().size() - 3, 2, 3},     // inside the last property's value
    };
    for (const Cut& cut : cuts) {
        MbdbBytes bytes;
        bytes.Raw(std::string_view(whole.Bytes()).substr(0, cut.length));
        const auto entries = Parse(bytes);
        ASSERT_EQ(entries.size(), cut.entries) << cut.length;
        // The first record is whole in every cut, so entries[0] exists and its size is always
        // read.
        EXPECT_EQ(entries[0].size, 11u);
        if (cut.entries < 2)
            continue;
        const ManifestEntry& cutEntry = entries[1];
        EXPECT_EQ(cutEntry.domain, "SecondDomain");
        // The identifier is still computed from what was read, here with an empty path whenever
        // the path itself was cut.
        EXPECT_EQ(cutEntry.fileId, ComputeFileId(cutEntry.domain, cutEntry.relativePath));
        // A string that is cut is left empty, not partly filled, and every field after it keeps
        // its default.
        if (cut.length <= numbersStart) {
            EXPECT_EQ(cutEntry.relativePath, "");
            EXPECT_EQ(cutEntry.mode, 0);
            EXPECT_EQ(cutEntry.size, 0u);
        } else if (cut.length < propertiesStart) {
            EXPECT_EQ(cutEntry.dataHash.isHex, 1u);
            EXPECT_EQ(cutEntry.inodeNumber, 0u);
            EXPECT_EQ(cutEntry.size, 0u);
        } else {
            // A cut in the properties: all fixed fields were read and the count says 3, but only
            // properties begun before the cut are kept, and the cut one has an empty value.
            EXPECT_EQ(cutEntry.size, 12345u);
            EXPECT_EQ(cutEntry.propertyCount, 3);
            ASSERT_EQ(cutEntry.properties.size(), cut.properties);
            EXPECT_EQ(cutEntry.properties.back().value.value, "");
        }
    }
}

// A record with neither domain nor path names no file and is not kept; so a zero-filled file, all
// such records, costs no memory beyond its bytes.
TEST(MbdbRead, RecordsWithNeitherDomainNorPathAreDropped)
{
    MbdbBytes bytes;
    // Only records with both domain and path empty are dropped; either one being set is enough to
    // keep a record.
    bytes.Header().Record("", "").Record("HomeDomain", "").Record("", "Library/x").Record("", "");
    const auto entries = Parse(bytes);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].domain, "HomeDomain");
    EXPECT_EQ(entries[1].relativePath, "Library/x");

    MbdbBytes zeros;
    // An all-zero record takes 10 length bytes plus 40 bytes of numbers with no properties, so
    // these 10,000,000 bytes are 200,000 records, none kept.
    zeros.Header().Raw(std::string(10'000'000, '\0'));
    EXPECT_TRUE(Parse(zeros).empty());
}
