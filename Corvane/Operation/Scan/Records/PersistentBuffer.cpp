#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Corvane {

namespace {

// Lies in front of the pointer handed out; its size keeps the content aligned as malloc's is.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t contentSize;
};

} // namespace

void* AllocatePersistentBuffer(std::span<const std::uint8_t> content)
{
    const std::size_t capacity = std::max(PERSISTENT_BUF_SIZE, content.size());
    if (capacity > std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader)) {
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + capacity));
    if (header == nullptr) {
        return nullptr;
    }
    header->contentSize = content.size();
    void* buffer = header + 1;
    if (!content.empty()) {
        std::memcpy(buffer, content.data(), content.size());
    }
    return buffer;
}

void FreePersistentBuffer(void* buffer)
{
    if (buffer != nullptr) {
        std::free(static_cast<BlockHeader*>(buffer) - 1);
    }
}

std::span<const std::uint8_t> PersistentBufferContent(const void* buffer)
{
    if (buffer == nullptr) {
        return {};
    }
    return {static_cast<const std::uint8_t*>(buffer), (static_cast<const BlockHeader*>(buffer) - 1)->contentSize};
}

} // namespace Corvane
