#pragma once
// The serialised result of a scan: a signed 32-bit little-endian record count, then the records
// one after the other, each as RI_Photo::Save writes it; packed, no terminator. The scan driver
// writes it with WriteVozeradoInfosBuffer and the program reads it with ReadVozeradoInfos.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfoBase.h"

namespace Corvane {

// Serialises the records, in order, into one new persistent buffer sized from its content
// (free it with FreePersistentBuffer). Null when there are more records than the count can hold,
// a text is too long for its count, or the memory cannot be had.
void* WriteVozeradoInfosBuffer(std::span<VozeradoInfoBase* const> records);
// The same for records a scanner owns.
void* WriteVozeradoInfosBuffer(std::span<const std::unique_ptr<VozeradoInfoBase>> records);

// Reads every record of a buffer's content as an RI_Photo, whatever its class says. Nullopt
// when the content is truncated or malformed anywhere; an empty list for a count of 0.
// The program passes PersistentBufferContent(buffer) and frees the buffer afterwards.
std::optional<std::vector<std::unique_ptr<RI_Photo>>> ReadVozeradoInfos(
    std::span<const std::uint8_t> content);

} // namespace Corvane
