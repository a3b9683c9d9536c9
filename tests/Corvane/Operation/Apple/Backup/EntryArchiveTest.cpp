/*
 * Tests ReadEntryArchive, which fills a ManifestEntry from an XML keyed archive. Plist wraps a
 * root element in the plist frame, Archive puts a given "$objects" value into the NSKeyedArchiver
 * top dictionary, and Read runs the reader on a default entry and returns it. The tests cover how
 * wide each field is kept, which of several dictionaries wins, and inputs whose shape leaves the
 * entry as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "Corvane/Operation/Apple/Backup/EntryArchive.h"

using namespace Corvane;

namespace {

std::string Plist(const std::string& rootXml)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + rootXml + "</plist>";
}

std::string Archive(const std::string& objectsXml)
{
    return Plist("<dict><key>$archiver</key><string>NSKeyedArchiver</string><key>$objects</key>" + objectsXml +
                 "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict></dict>");
}

ManifestEntry Read(const std::string& xml)
{
    ManifestEntry entry;
    ReadEntryArchive(entry, xml.data(), xml.size());
    return entry;
}

} // namespace

TEST(EntryArchive, CopiesEveryKeyTakingTheLowBitsOfNarrowFields)
{
    const ManifestEntry entry = Read(Archive(
        "<array><string>$null</string><dict>"
        "<key>Size</key><integer>8589934595</integer>"
        "<key>Birth</key><integer>4294967297</integer>"
        "<key>LastModified</key><integer>1600000000</integer>"
        "<key>GroupID</key><integer>501</integer>"
        "<key>UserID</key><integer>502</integer>"
        "<key>InodeNumber</key><integer>123456</integer>"
        "<key>LastStatusChange</key><integer>1600000001</integer>"
        "<key>Mode</key><integer>98724</integer>"
        "<key>ProtectionClass</key><integer>259</integer>"
        "</dict></array>"));
    // 8589934595 is 2^33 + 3, so Size keeps all 64 bits.
    EXPECT_EQ(entry.size, 8589934595u);
    // 4294967297 is 2^32 + 1; Birth keeps only the low 32 bits, which gives 1.
    EXPECT_EQ(entry.birth, 1u);
    EXPECT_EQ(entry.lastModified, 1600000000u);
    EXPECT_EQ(entry.groupId, 501u);
    EXPECT_EQ(entry.userId, 502u);
    EXPECT_EQ(entry.inodeNumber, 123456u);
    EXPECT_EQ(entry.lastStatusChange, 1600000001u);
    // Mode keeps 16 bits: 98724 - 65536 = 33188.
    EXPECT_EQ(entry.mode, 98724 & 0xFFFF);
    // ProtectionClass keeps 8 bits: 259 = 256 + 3.
    EXPECT_EQ(entry.protectionClass, 3);
}

TEST(EntryArchive, LaterDictionaryOverridesAndOtherKindsArePassedOver)
{
    const ManifestEntry entry = Read(Archive(
        "<array><string>$null</string>"
        "<dict><key>Size</key><integer>10</integer><key>Mode</key><integer>33188</integer></dict>"
        "<array><dict><key>Size</key><integer>99</integer></dict></array>"
        "<dict><key>Size</key><integer>20</integer><key>UserID</key><string>501</string>"
        "<key>GroupID</key><real>5.0</real><key>Birth</key><true/></dict>"
        "</array>"));
    // The later dictionary's Size of 20 replaces 10, and the dictionary inside the nested array,
    // with Size 99, is never read.
    EXPECT_EQ(entry.size, 20u);
    // Mode survives from the first dictionary because the second one has no Mode.
    EXPECT_EQ(entry.mode, 33188);
    // A string, a real and a boolean under numeric keys are skipped, so those fields keep their
    // start value of 0.
    EXPECT_EQ(entry.userId, 0u);
    EXPECT_EQ(entry.groupId, 0u);
    EXPECT_EQ(entry.birth, 0u);
}

TEST(EntryArchive, AnythingNotInTheArchiveShapeLeavesTheEntryAlone)
{
    const std::string sizeTen = "<dict><key>Size</key><integer>10</integer></dict>";
    const std::string inputs[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?><plist><dict><key>$objects</key><array>",  // cut short
        Plist("<array>" + sizeTen + "</array>"),                             // root not a dictionary
        Plist("<dict><key>Size</key><integer>10</integer></dict>"),          // no "$objects"
        Plist("<dict><key>$objects</key>" + sizeTen + "</dict>"),            // "$objects" not an array
        Plist("<dict><key>$objects</key><string>x</string></dict>"),
        Archive("<array/>"),
    };
    for (const std::string& xml : inputs) {
        ManifestEntry entry;
        // A non-zero start value shows that rejected input leaves the entry untouched rather than
        // reset.
        entry.userId = 7;
        ReadEntryArchive(entry, xml.data(), xml.size());
        EXPECT_EQ(entry.size, 0u) << xml;
        EXPECT_EQ(entry.userId, 7u) << xml;
    }
    ManifestEntry entry;
    // A null pointer is refused whatever length comes with it.
    ReadEntryArchive(entry, nullptr, 10);
    EXPECT_EQ(entry.size, 0u);
}
