// Runs the Manifest.mbdb parser over a fixed set of damaged files made from one sound file:
// every truncation, single-byte changes, and length fields forced to large values. None may
// crash, read out of bounds or allocate by an unchecked length (run under a sanitizer build to
// see the latter two), and what is returned keeps its invariants.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Corvane/Operation/Apple/Backup/MbdbParser.h"
#include "tests/Corvane/Operation/Apple/Backup/MbdbBytes.h"

using namespace Corvane;

namespace {

std::string SoundFile()
{
    MbdbBytes bytes;
    bytes.Header().Record("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", 4096);
    bytes.String("HomeDomain").String("Library/SMS/sms.db").String("").String(std::string(20, '\x9C')).String("key");
    bytes.U16(0x81A4).U32(1).U32(2).U32(3).U32(4).U32(5).U32(6).U32(7).U64(8).U8(9).U8(2);
    bytes.String("name").String("value").String("utf8").String("\xE2\x82\xAC");
    bytes.Record("MediaDomain", "", 0);
    return bytes.Bytes();
}

void ExpectParsesSafely(const std::string& bytes)
{
    std::vector<ManifestEntry> entries;
    const bool headerAccepted = ParseMbdb(bytes, entries);
    EXPECT_EQ(headerAccepted, bytes.starts_with(std::string_view("mbdb\x05\x00", 6)));
    // Every kept record took at least its Domain's two length bytes and one more.
    EXPECT_LE(entries.size(), bytes.size() / 3);
    for (const ManifestEntry& entry : entries) {
        EXPECT_EQ(entry.fileId.size(), 40u);
        EXPECT_LE(entry.properties.size(), entry.propertyCount);
        for (const ManifestProperty& property : entry.properties)
            EXPECT_TRUE(property.value.isHex == 0 || property.value.value.size() % 2 == 0);
    }
}

} // namespace

TEST(MbdbFuzz, EveryTruncation)
{
    const std::string sound = SoundFile();
    for (std::size_t length = 0; length <= sound.size(); ++length)
        ExpectParsesSafely(sound.substr(0, length));
}

TEST(MbdbFuzz, SingleByteChanges)
{
    const std::string sound = SoundFile();
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> position(0, sound.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 5000; ++round) {
        std::string damaged = sound;
        damaged[position(random)] = static_cast<char>(byte(random));
        ExpectParsesSafely(damaged);
    }
}

TEST(MbdbFuzz, LargeLengthsAtEveryPosition)
{
    const std::string sound = SoundFile();
    for (const char* large : {"\xFF\xFE", "\xFF\xFF", "\x80\x00", "\x00\x00"}) {
        for (std::size_t at = 0; at + 2 <= sound.size(); ++at) {
            std::string damaged = sound;
            damaged.replace(at, 2, large, 2);
            ExpectParsesSafely(damaged);
        }
    }
}
