#pragma once
// A persistent buffer owned by a test, and the bytes that were written into it.
#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::Testing {

struct BufferDeleter {
    void operator()(void* buffer) const { FreePersistentBuffer(buffer); }
};
using BufferPtr = std::unique_ptr<void, BufferDeleter>;

inline std::vector<std::uint8_t> ContentOf(const BufferPtr& buffer)
{
    const auto content = PersistentBufferContent(buffer.get());
    return {content.begin(), content.end()};
}

} // namespace Corvane::Testing
