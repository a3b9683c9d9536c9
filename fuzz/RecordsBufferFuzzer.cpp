// The records buffer of a scan, as the program reads it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Corvane::ReadVozeradoInfos(std::span<const std::uint8_t>(data, size));
    return 0;
}
