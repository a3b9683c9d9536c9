/*
 * Frees an engine buffer through the engine's free function, skipping a null buffer or a cleared
 * function, and reads its written bytes through the engine's helper.
 */
#include "ZOVed/Engine/EngineBuffer.h"

#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "ZOVed/Engine/EngineApi.h"

namespace ZOVed {

void EngineBufferFree::operator()(void* buffer) const
{
    if (buffer != nullptr && g_pfnLibFreePersistentBuffer != nullptr) {
        g_pfnLibFreePersistentBuffer(buffer);
    }
}

std::span<const std::uint8_t> EngineBuffer::Content() const
{
    return Corvane::PersistentBufferContent(buffer_.get());
}

} // namespace ZOVed
