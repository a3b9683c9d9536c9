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

// Past this, a block grows by this much at a time rather than doubling.
constexpr std::size_t kMaxGrowth = std::size_t{1} << 30;

} // namespace

void* AllocatePersistentBuffer(std::span<const std::uint8_t> content)
{
    PersistentBufferBuilder builder;
    std::uint8_t* bytes = builder.Extend(content.size());
    if (bytes != nullptr && !content.empty()) {
        std::memcpy(bytes, content.data(), content.size());
    }
    return builder.Release();
}

PersistentBufferBuilder::~PersistentBufferBuilder()
{
    std::free(block_);
}

std::uint8_t* PersistentBufferBuilder::Extend(std::size_t count)
{
    if (failed_ || count > std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader) - size_) {
        failed_ = true;
        return nullptr;
    }
    if (size_ + count > capacity_ || block_ == nullptr) {
        const std::size_t wanted = std::max({PERSISTENT_BUF_SIZE, size_ + count, capacity_ + std::min(capacity_, kMaxGrowth)});
        void* grown = std::realloc(block_, sizeof(BlockHeader) + wanted);
        if (grown == nullptr) {
            failed_ = true;
            return nullptr;
        }
        block_ = grown;
        capacity_ = wanted;
    }
    std::uint8_t* at = static_cast<std::uint8_t*>(block_) + sizeof(BlockHeader) + size_;
    size_ += count;
    return at;
}

std::span<const std::uint8_t> PersistentBufferBuilder::Content() const
{
    if (block_ == nullptr) {
        return {};
    }
    return {static_cast<const std::uint8_t*>(block_) + sizeof(BlockHeader), size_};
}

void* PersistentBufferBuilder::Release()
{
    void* buffer = nullptr;
    if (!failed_) {
        // A block holds at least PERSISTENT_BUF_SIZE bytes, zeros past the content. A small
        // content is copied into zeroed memory (whose pages the system need not touch); a large
        // block is cut to its content where it lies.
        const bool small = size_ < PERSISTENT_BUF_SIZE;
        void* block = small ? std::calloc(1, sizeof(BlockHeader) + PERSISTENT_BUF_SIZE)
                            : std::realloc(block_, sizeof(BlockHeader) + size_);
        if (block != nullptr) {
            auto* header = static_cast<BlockHeader*>(block);
            header->contentSize = size_;
            buffer = header + 1;
            if (small && size_ > 0) {
                std::memcpy(buffer, Content().data(), size_);
            } else if (!small) {
                block_ = nullptr;
            }
        }
    }
    std::free(block_);
    block_ = nullptr;
    size_ = 0;
    capacity_ = 0;
    failed_ = false;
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
