#include "ZOVed/Thumbs/SpngMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ZOVed {

namespace {

// Each block starts with its size, in a header that keeps the block aligned as malloc's are:
// libspng frees a block without saying how large it was.
constexpr std::size_t kHeader = alignof(std::max_align_t);

thread_local SpngMemory* t_counting = nullptr;

} // namespace

// The allocator's functions reach the count through the thread they run on, since libspng hands
// them nothing but sizes and blocks.
struct SpngMemoryCount {
    static void Add(std::size_t bytes)
    {
        if (SpngMemory* count = t_counting) {
            count->held_ += bytes;
            count->peak_ = std::max(count->peak_, count->held_);
        }
    }
    static void Remove(std::size_t bytes)
    {
        if (SpngMemory* count = t_counting) {
            count->held_ -= std::min(count->held_, bytes);
        }
    }
};

namespace {

void* Blocked(void* header, std::size_t size)
{
    if (header == nullptr) {
        return nullptr;
    }
    std::memcpy(header, &size, sizeof size);
    SpngMemoryCount::Add(size);
    return static_cast<char*>(header) + kHeader;
}

void* HeaderOf(void* block)
{
    return static_cast<char*>(block) - kHeader;
}

std::size_t SizeOf(void* block)
{
    std::size_t size = 0;
    std::memcpy(&size, HeaderOf(block), sizeof size);
    return size;
}

void* Malloc(std::size_t size)
{
    return size > std::numeric_limits<std::size_t>::max() - kHeader ? nullptr
                                                                      : Blocked(std::malloc(kHeader + size), size);
}

void* Calloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > (std::numeric_limits<std::size_t>::max() - kHeader) / size) {
        return nullptr;
    }
    return Blocked(std::calloc(1, kHeader + count * size), count * size);
}

void Free(void* block)
{
    if (block != nullptr) {
        SpngMemoryCount::Remove(SizeOf(block));
        std::free(HeaderOf(block));
    }
}

void* Realloc(void* block, std::size_t size)
{
    if (block == nullptr) {
        return Malloc(size);
    }
    if (size > std::numeric_limits<std::size_t>::max() - kHeader) {
        return nullptr;
    }
    const std::size_t old = SizeOf(block);
    void* header = std::realloc(HeaderOf(block), kHeader + size);
    if (header == nullptr) {
        return nullptr;  // the old block stays, and stays counted
    }
    SpngMemoryCount::Remove(old);
    return Blocked(header, size);
}

spng_alloc g_allocator{Malloc, Realloc, Calloc, Free};

} // namespace

SpngMemory::SpngMemory() : outer_(t_counting)
{
    t_counting = this;
}

SpngMemory::~SpngMemory()
{
    t_counting = outer_;
}

std::size_t SpngMemory::Peak() const
{
    return peak_;
}

spng_alloc* SpngMemory::Allocator()
{
    return &g_allocator;
}

} // namespace ZOVed
