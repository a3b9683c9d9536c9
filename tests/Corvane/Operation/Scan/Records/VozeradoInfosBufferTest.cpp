/*
 * Tests the buffer that holds a list of records. WriteVozeradoInfosBuffer writes the records into
 * a buffer freed by FreePersistentBuffer, PersistentBufferContent exposes its used bytes, and
 * ReadVozeradoInfos parses them back or returns an empty optional. The content starts with a
 * 4-byte record count, as the empty case shows, followed by each record's serialised form. Tests
 * cover a large list, an empty one, every truncation, corrupted text and record counts, the zeroed
 * tail of a small block, and a null buffer.
 */
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "tests/Corvane/Operation/Scan/Records/RecordFields.h"

namespace Corvane {
namespace {

using Testing::SerialisedFields;

// Frees the buffer through FreePersistentBuffer when the pointer leaves scope, including after a
// failed ASSERT.
struct BufferDeleter {
    void operator()(void* buffer) const { FreePersistentBuffer(buffer); }
};
using PersistentBufferPtr = std::unique_ptr<void, BufferDeleter>;

// Widens byte by byte, which is correct only for ASCII input.
std::u16string Wide(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// Each record gets its own name with an emoji appended. Kind cycles through 0 to 4, and every
// third record is marked deleted, so a swapped or shifted record fails the comparison.
std::vector<RI_Photo> NumberedRecords(int count)
{
    std::vector<RI_Photo> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        RI_Photo& r = records[static_cast<std::size_t>(i)];
        const std::string name = "IMG_" + std::to_string(i) + ".JPG";
        r.DevFileName = Wide(name) + u"😀";
        r.DevPath = Wide("/DCIM/100APPLE/" + name);
        r.PathFile = Wide("/tmp/work/" + name);
        r.Uuid = std::to_string(i);
        r.Kind = static_cast<RI_KIND>(i % 5);
        r.Created = i;
        r.Size = i * 7;
        if (i % 3 == 0) {
            r.Flags.Set(RI_FLAG_DELETED);
        }
    }
    return records;
}

// Takes raw pointers into the vector, so the records must not move or be destroyed during the
// write.
PersistentBufferPtr WriteBuffer(std::vector<RI_Photo>& records)
{
    std::vector<VozeradoInfoBase*> pointers;
    for (auto& r : records) {
        pointers.push_back(&r);
    }
    return PersistentBufferPtr(WriteVozeradoInfosBuffer(pointers));
}

std::vector<std::uint8_t> ContentOf(const PersistentBufferPtr& buffer)
{
    auto content = PersistentBufferContent(buffer.get());
    return {content.begin(), content.end()};
}

// Little-endian: byte i receives value >> 8i, so 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + std::size_t(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

TEST(VozeradoInfosBuffer, HundredThousandRecordsComeBackWhole)
{
    auto records = NumberedRecords(100000);
    const auto buffer = WriteBuffer(records);
    ASSERT_NE(buffer, nullptr);
    const auto content = PersistentBufferContent(buffer.get());
    // The content exceeds PERSISTENT_BUF_SIZE, so the writer must grow beyond one fixed block.
    EXPECT_GT(content.size(), PERSISTENT_BUF_SIZE);

    const auto loaded = ReadVozeradoInfos(content);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(SerialisedFields(*(*loaded)[i]), SerialisedFields(records[i])) << i;
    }
}

TEST(VozeradoInfosBuffer, CountZeroReadsAsAnEmptyList)
{
    std::vector<RI_Photo> none;
    const auto buffer = WriteBuffer(none);
    ASSERT_NE(buffer, nullptr);
    // No records leaves only the zero count.
    EXPECT_EQ(ContentOf(buffer), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    const auto loaded = ReadVozeradoInfos(PersistentBufferContent(buffer.get()));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->empty());
}

TEST(VozeradoInfosBuffer, EveryTruncationFailsCleanly)
{
    auto records = NumberedRecords(3);
    const auto whole = ContentOf(WriteBuffer(records));
    ASSERT_TRUE(ReadVozeradoInfos(whole).has_value());
    // Every proper prefix must fail, from the empty input at cut 0 up to one byte short.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        // An exactly sized copy, so that a read past the cut would leave its own allocation.
        const std::vector<std::uint8_t> truncated(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(ReadVozeradoInfos(truncated).has_value()) << "cut at " << cut;
    }
}

TEST(VozeradoInfosBuffer, CorruptTextCountFailsCleanly)
{
    std::vector<RI_Photo> records(1);
    records[0].DevFileName = u"AB";  // stored count 6, at offset 4 + 2 + 4 + 4
    records[0].Uuid = "cd";          // stored count 3
    const auto whole = ContentOf(WriteBuffer(records));
    constexpr std::size_t devFileNameCount = 14;
    // Removes, from the end, the 6 bytes of the empty ThumbPathFile, the 5 of the empty
    // DevThumbPath and the 7 of Uuid "cd", leaving the offset of Uuid's count.
    const std::size_t uuidCount = whole.size() - 6 - 5 - 7;  // before ThumbPathFile, DevThumbPath
    ASSERT_EQ(whole[uuidCount], 3);

    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t count;
    };
    // Data after the wide count starts at offset 18, so whole.size() - 17 asks for one byte more
    // than remains. A count of 5 is not a whole number of 16-bit units. 4 covers "AB" without its
    // terminator, and 2 covers "cd" without its terminator.
    const Case cases[] = {
        {"wide count of 2^32-1", devFileNameCount, 0xFFFFFFFF},
        {"wide count one past the end", devFileNameCount, std::uint32_t(whole.size() - 17)},
        {"wide count without room for a terminator", devFileNameCount, 0},
        {"odd wide count", devFileNameCount, 5},
        {"wide count that leaves out the terminator", devFileNameCount, 4},
        {"8-bit count of 2^32-1", uuidCount, 0xFFFFFFFF},
        {"8-bit count without room for a terminator", uuidCount, 0},
        {"8-bit count that leaves out the terminator", uuidCount, 2},
    };
    for (const auto& c : cases) {
        auto corrupt = whole;
        PutU32(corrupt, c.offset, c.count);
        EXPECT_FALSE(ReadVozeradoInfos(corrupt).has_value()) << c.what;
    }
}

TEST(VozeradoInfosBuffer, RecordCountBeyondTheContentFailsWithoutAllocatingForIt)
{
    std::vector<RI_Photo> records(1);
    const auto whole = ContentOf(WriteBuffer(records));
    // Each count claims more records than the content holds. The read must fail before reserving
    // space for that many.
    for (std::uint32_t count : {2u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}) {
        auto corrupt = whole;
        PutU32(corrupt, 0, count);
        EXPECT_FALSE(ReadVozeradoInfos(corrupt).has_value()) << count;
    }
}

TEST(VozeradoInfosBuffer, SmallContentStillGetsAWholeZeroedBlock)
{
    std::vector<RI_Photo> records(1);
    const auto buffer = WriteBuffer(records);
    ASSERT_NE(buffer, nullptr);
    const std::size_t used = PersistentBufferContent(buffer.get()).size();
    // One empty record: the 4-byte count plus its serialised size.
    ASSERT_EQ(used, 4 + RI_Photo::EmptySerialisedSize);
    // The program may rely on the fixed block size, so all of it must be there, and zero.
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    // Everything from the end of the used bytes up to PERSISTENT_BUF_SIZE must be zero.
    EXPECT_EQ(std::count(bytes + used, bytes + PERSISTENT_BUF_SIZE, std::uint8_t{0}),
              std::ptrdiff_t(PERSISTENT_BUF_SIZE - used));
}

TEST(VozeradoInfosBuffer, NullBufferHasNoContentAndFreesAsNothing)
{
    EXPECT_TRUE(PersistentBufferContent(nullptr).empty());
    EXPECT_FALSE(ReadVozeradoInfos(PersistentBufferContent(nullptr)).has_value());
    // Freeing null must return without effect.
    FreePersistentBuffer(nullptr);
}

} // namespace
} // namespace Corvane
