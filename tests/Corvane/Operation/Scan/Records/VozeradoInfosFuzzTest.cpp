// Runs the records-buffer reader over a fixed set of damaged buffers made from one sound buffer:
// seeded single-byte changes, and 32-bit values forced to awkward numbers at every offset (a
// damaged record count or text byte count). None may crash, read outside the bytes it is given
// or allocate by an unchecked count (run under a sanitizer build to see the latter two), and
// what it returns keeps its invariants.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"

using namespace Corvane;

namespace {

// The records as a buffer's content: their count, then each record.
std::vector<std::uint8_t> Serialised(const std::vector<const RI_Photo*>& records)
{
    PersistentBufferWriter writer;
    writer.WriteI32(static_cast<std::int32_t>(records.size()));
    for (const RI_Photo* record : records) {
        record->Save(writer);
    }
    const auto bytes = writer.Bytes();
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> SoundBuffer()
{
    RI_Photo first;
    first.DevFileName = u"IMG_0001.HEIC";
    first.DevPath = u"/DCIM/100APPLE/IMG_0001.HEIC";
    first.Uuid = "0123456789ABCDEF";
    RI_Photo second;
    second.RiClass = RI_CLASS_MESSAGE;
    second.PathFile = u"/tmp/Été 😀.jpg";
    second.DevThumbPath = "/PhotoData/Thumbnails/V2/x.JPG";
    second.Flags.Set(RI_FLAG_VIDEO);
    RI_Photo third;
    third.ThumbPathFile = u"t";
    third.MediaReserved2 = u"r";
    return Serialised({&first, &second, &third});
}

void ExpectReadsSafely(const std::vector<std::uint8_t>& content)
{
    const auto records = ReadVozeradoInfos(content);
    if (!records) {
        return;
    }
    EXPECT_LE(records->size() * RI_Photo::EmptySerialisedSize, content.size() - 4);
    // Every loaded text is at most its stored bytes, so the records written again take no more
    // room than the bytes they were read from.
    std::vector<const RI_Photo*> loaded;
    for (const auto& record : *records) {
        loaded.push_back(record.get());
    }
    EXPECT_LE(Serialised(loaded).size(), content.size());
}

} // namespace

TEST(VozeradoInfosFuzz, SingleByteChanges)
{
    const auto sound = SoundBuffer();
    ASSERT_TRUE(ReadVozeradoInfos(sound).has_value());
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> position(0, sound.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 5000; ++round) {
        auto damaged = sound;
        damaged[position(random)] = static_cast<std::uint8_t>(byte(random));
        ExpectReadsSafely(damaged);
    }
}

TEST(VozeradoInfosFuzz, AwkwardCountsAtEveryOffset)
{
    const auto sound = SoundBuffer();
    for (std::uint32_t value : {0u, 1u, 3u, 83u, 84u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        for (std::size_t at = 0; at + 4 <= sound.size(); ++at) {
            auto damaged = sound;
            for (std::size_t i = 0; i < 4; ++i) {
                damaged[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
            }
            ExpectReadsSafely(damaged);
        }
    }
}
