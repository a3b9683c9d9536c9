/*
 * Converts between scan records and the packed buffer layout. Writing puts the count first, then
 * each record's own Save output, all through one PersistentBufferWriter. Reading walks a
 * PersistentBufferReader over the content and loads each record as an RI_Photo until the count is
 * met. Reading fails as a whole on the first bad record and keeps none of the records it has read.
 */
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"

#include <limits>

#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"
#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"

namespace Corvane {

void* WriteVozeradoInfosBuffer(std::span<VozeradoInfoBase* const> records)
{
    // The count is written as a signed 32-bit value, so more than 2147483647 records cannot be
    // described; nothing is written then.
    if (records.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        return nullptr;
    }
    PersistentBufferWriter writer;
    writer.WriteI32(static_cast<std::int32_t>(records.size()));
    for (const VozeradoInfoBase* record : records) {
        record->Save(writer);
    }
    return writer.Release();
}

// Borrows raw pointers from the owning list so that both overloads share one writing path; the
// caller keeps ownership.
void* WriteVozeradoInfosBuffer(std::span<const std::unique_ptr<VozeradoInfoBase>> records)
{
    std::vector<VozeradoInfoBase*> pointers;
    pointers.reserve(records.size());
    for (const auto& record : records) {
        pointers.push_back(record.get());
    }
    return WriteVozeradoInfosBuffer(pointers);
}

std::optional<std::vector<std::unique_ptr<RI_Photo>>> ReadVozeradoInfos(
    std::span<const std::uint8_t> content)
{
    PersistentBufferReader reader(content);
    std::int32_t count = 0;
    // A negative count is treated as malformed input, not as an empty list.
    if (!reader.ReadI32(count) || count < 0) {
        return std::nullopt;
    }
    // Every record takes at least the size of an empty one, so a count the bytes cannot hold is
    // refused before anything is allocated for it.
    if (std::size_t(count) > reader.Remaining() / RI_Photo::EmptySerialisedSize) {
        return std::nullopt;
    }
    std::vector<std::unique_ptr<RI_Photo>> records;
    records.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<RI_Photo>();
        if (!record->Load(reader)) {
            return std::nullopt;
        }
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace Corvane
