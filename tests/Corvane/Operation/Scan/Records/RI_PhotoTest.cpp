/*
 * Serialises RI_Photo through PersistentBufferWriter and either compares the bytes or reloads them
 * through PersistentBufferReader, then compares all serialised fields through SerialisedFields.
 * Cases cover the exact layout of a sample record, the size of an empty record, round trips with
 * non-ASCII text and extreme integers, text holding a zero unit, and a truncated buffer.
 */
#include "Corvane/Operation/Scan/Records/RI_Photo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"
#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"
#include "tests/Corvane/Operation/Scan/Records/RecordFields.h"

namespace Corvane {
namespace {

using Testing::SerialisedFields;

// Copied into a vector so that EXPECT_EQ compares content and prints the bytes on failure.
std::vector<std::uint8_t> Serialise(const RI_Photo& record)
{
    PersistentBufferWriter writer;
    record.Save(writer);
    auto bytes = writer.Bytes();
    return {bytes.begin(), bytes.end()};
}

// Each field gets a value that differs from its default, and some are negative, so a misplaced or
// sign-losing field changes the output.
RI_Photo SampleRecord()
{
    RI_Photo r;
    r.RiClass = RI_CLASS_WHATSAPP;
    r.Kind = RI_KIND_ITHMB_FRAME;
    r.Flags.Set(RI_FLAG_DELETED);
    r.Flags.Set(RI_FLAG_VIDEO);
    r.DevFileName = u"é";
    r.PathFile = u"\U0001F600";
    r.Created = 0x0102030405060708;
    r.Modified = -2;
    r.Size = 0x11223344;
    r.Width = 640;
    r.Height = -1;
    r.Uuid = "ab";
    r.ThumbPathFile = u"Z";
    return r;
}

TEST(RI_Photo, SavesExactlyThisLayout)
{
    const std::vector<std::uint8_t> expected = {
        0x03, 0x00,                                      // RiClass
        0x03, 0x00, 0x00, 0x00,                          // Kind
        0x05, 0x00, 0x00, 0x00,                          // Flags
        0x04, 0x00, 0x00, 0x00, 0xE9, 0x00, 0x00, 0x00,  // DevFileName "é"
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00,              // DevPath ""
        0x06, 0x00, 0x00, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00,  // PathFile: a surrogate pair
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // Created
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00,              // MediaReserved1
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00,              // MediaReserved2
        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // Modified
        0x44, 0x33, 0x22, 0x11,                          // Size
        0x80, 0x02, 0x00, 0x00,                          // Width
        0xFF, 0xFF, 0xFF, 0xFF,                          // Height
        0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x00,        // Uuid "ab"
        0x01, 0x00, 0x00, 0x00, 0x00,                    // DevThumbPath ""
        0x04, 0x00, 0x00, 0x00, 0x5A, 0x00, 0x00, 0x00,  // ThumbPathFile "Z"
    };
    // A byte-for-byte match, so any change in field order, integer width or text encoding fails
    // here.
    EXPECT_EQ(Serialise(SampleRecord()), expected);
}

TEST(RI_Photo, RecordWithEveryTextEmptyTakes84Bytes)
{
    // Pins the size of a record whose texts are all empty. Any change to a fixed-size field or a
    // text header shows up as a different total.
    EXPECT_EQ(Serialise(RI_Photo{}).size(), 84u);
}

// The texts mix accented, CJK and emoji characters, the last of which need surrogate pairs in
// UTF-16. The reserved fields are filled, and the integers sit at their type limits.
RI_Photo NonAsciiRecord()
{
    RI_Photo r = SampleRecord();
    r.DevFileName = u"Été 😀 写真.HEIC";
    r.DevPath = u"/DCIM/100APPLE/Été 😀 写真.HEIC";
    r.PathFile = u"/tmp/Ünïcödé/😀.HEIC";
    r.MediaReserved1 = u"r1";
    r.MediaReserved2 = u"r2";
    r.Uuid = "0123456789ABCDEF";
    r.DevThumbPath = "/PhotoData/Thumbnails/Été 😀.JPG";
    r.ThumbPathFile = u"/tmp/ÿ.jpg";
    r.Created = INT64_MIN;
    r.Modified = INT64_MAX;
    r.Size = INT32_MIN;
    return r;
}

TEST(RI_Photo, LoadReproducesEverySavedField)
{
    for (const RI_Photo& original : {RI_Photo{}, SampleRecord(), NonAsciiRecord()}) {
        const auto bytes = Serialise(original);
        PersistentBufferReader reader(bytes);
        RI_Photo loaded;
        ASSERT_TRUE(loaded.Load(reader));
        EXPECT_EQ(SerialisedFields(loaded), SerialisedFields(original));
        // Nothing left over shows that Load consumes exactly what Save wrote.
        EXPECT_EQ(reader.Remaining(), 0u);
    }
}

TEST(RI_Photo, TextWithAZeroUnitLoadsUpToItAndTheFollowingFieldsStillLoad)
{
    RI_Photo original = NonAsciiRecord();
    // The explicit lengths keep the zero units. "ab\0cd" is 5 units long, "xy\0z" is 4 bytes.
    original.DevFileName = std::u16string(u"ab\0cd", 5);
    original.Uuid = std::string("xy\0z", 4);
    const auto bytes = Serialise(original);
    PersistentBufferReader reader(bytes);
    RI_Photo loaded;
    ASSERT_TRUE(loaded.Load(reader));

    RI_Photo expected = original;
    expected.DevFileName = u"ab";
    expected.Uuid = "xy";
    // Only the two texts are cut at their zero. The later fields still match, so the reader
    // advances by the stored count, not by the terminator.
    EXPECT_EQ(SerialisedFields(loaded), SerialisedFields(expected));
}

TEST(RI_Photo, FailedLoadLeavesTheRecordUnchanged)
{
    const auto bytes = Serialise(NonAsciiRecord());
    // Dropping only the last byte makes the last field fail after all earlier fields have parsed.
    const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.end() - 1);
    PersistentBufferReader reader(truncated);
    RI_Photo record = SampleRecord();
    EXPECT_FALSE(record.Load(reader));
    // The record equals its state before the call, so Load must assign nothing unless every field
    // read succeeds.
    EXPECT_EQ(SerialisedFields(record), SerialisedFields(SampleRecord()));
}

} // namespace
} // namespace Corvane
